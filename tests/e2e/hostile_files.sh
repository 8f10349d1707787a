#!/bin/bash
# The game itself on damaged files: each player file in turn emptied, filled
# with noise, blown up to gigabytes or replaced by a folder, and a broken
# pack in the working folder. Every run goes through the new-game dialog, a
# continued game, a custom-levels game, the editor and the high scores, and
# must end normally with the player's files exactly as they were.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work hostile
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cat >"$WORK/session.txt" <<SCRIPT
0 seed 3
$(skip_intro)
$(click_at 10 300 245 2)
20 mouse 300 194
22 down left
23 up left
40 down right
41 up right
42 autoplay on
200 autoplay off
201 key escape
203 keyup escape
210 mouse 240 282
212 down left
213 up left
230 down right
231 up right
240 key escape
242 keyup escape
250 mouse 300 245
252 down left
253 up left
260 mouse 300 223
262 down left
263 up left
270 autoplay on
400 autoplay off
401 key escape
403 keyup escape
410 mouse 240 282
412 down left
413 up left
430 down right
431 up right
440 key escape
442 keyup escape
450 mouse 300 245
452 down left
453 up left
460 mouse 300 252
462 down left
463 up left
470 mouse 120 200
472 down left
475 up left
480 key escape
482 keyup escape
490 mouse 300 274
492 down left
493 up left
510 dump $WORK/end.dump
511 quit
SCRIPT

# A folder of the player's files as a few games and the editor leave them.
HOME="$WORK/good" timeout -k 5 120 "$GAME" --script "$WORK/session.txt" --save-files -w \
  >"$WORK/good.log" 2>&1 || fail "the session on fresh files: exit $?"
good="$WORK/good/.brixar"
for f in config scores customlevels; do
  [ -f "$good/$f" ] || fail "the session wrote no $f"
done
# A saved game as the game writes it (the format fixture of the tests).
cp "${BRIXAR_SOURCE_DIR:-$(dirname "$0")/../..}/tests/fixtures/save" "$good/save" || fail "no saved-game fixture"

snapshot() { (cd "$1" && for f in config scores save customlevels; do
  if [ -d "$f" ]; then echo "$f folder"; elif [ -f "$f" ]; then echo "$f $(stat -c %s "$f") $(head -c 65536 "$f" | md5sum | cut -d' ' -f1)"; else echo "$f none"; fi
done); }

run_on() {  # run_on NAME: the session, files left alone, on $WORK/home
  local before after
  before=$(snapshot "$WORK/home/.brixar")
  (cd "$WORK/cwd" && HOME="$WORK/home" timeout -k 5 120 "$GAME" --script "$WORK/session.txt" -w \
    >"$WORK/run.log" 2>&1) || fail "$1: exit code $? ($(tail -n 2 "$WORK/run.log" | tr '\n' ' '))"
  after=$(snapshot "$WORK/home/.brixar")
  [ "$before" = "$after" ] || fail "$1: the player's files changed: $before / $after"
  grep -q "^ScreenState 1$" "$WORK/end.dump" 2>/dev/null || fail "$1: the session did not end in the menu"
  rm -f "$WORK/end.dump"
}

fresh() {
  rm -rf "$WORK/home" "$WORK/cwd"
  mkdir -p "$WORK/home" "$WORK/cwd"
  cp -r "$good" "$WORK/home/.brixar"
}

for file in config scores save customlevels; do
  for damage in empty noise huge folder; do
    fresh
    target="$WORK/home/.brixar/$file"
    rm -rf "$target"
    case $damage in
      empty) : >"$target" ;;
      noise) head -c 4099 /dev/urandom >"$target" ;;
      huge) truncate -s 3G "$target" ;;
      folder) mkdir -p "$target/inside" ;;
    esac
    run_on "$file $damage"
  done
done

# A broken pack in the working folder is refused and the one beside the
# game is used.
for damage in empty noise huge; do
  fresh
  mkdir -p "$WORK/cwd/res"
  case $damage in
    empty) : >"$WORK/cwd/res/brixar.pak" ;;
    noise) head -c 100000 /dev/urandom >"$WORK/cwd/res/brixar.pak" ;;
    huge) truncate -s 3G "$WORK/cwd/res/brixar.pak" ;;
  esac
  run_on "pack $damage"
  grep -q "Opening resource file 'res/brixar.pak'" "$WORK/run.log" || fail "pack $damage: the working folder's pack was not tried"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "hostile files: every run ended in the menu with the files kept"
