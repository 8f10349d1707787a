#!/bin/bash
# The comforts in headless scripted runs: the keys alone (the mouse still)
# carry the paddle over its whole travel and launch the ball; the mouse
# sensitivity from the comforts file scales the paddle's motion, and a replay
# of that game plays back the same for a viewer with another sensitivity,
# as does the recorded session; the comforts page changes the sensitivity and
# the next start reads it back; M mutes, but types an m into a name; a
# hostile comforts file is refused with one line and the defaults.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
WORK=$(mktemp -d /tmp/brixar-comforts-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
value() { awk -v n="$2" '$1 == n { print $2 }' "$WORK/$1" 2>/dev/null; }
expect() {
  local got
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1: $2 is '${got}', expected $3"
}
cd "$BUILD" || exit 1
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# run HOME NAME [ARGS...]: plays $WORK/NAME.txt with the player's folder in HOME.
run() {
  local home=$1 name=$2
  shift 2
  sed -i -E 's@ ([a-z0-9-]+\.(png|txt|dump))$@ '"$WORK"'/\1@' "$WORK/$name.txt"
  mkdir -p "$WORK/$home/.brixar"
  HOME="$WORK/$home" timeout -k 5 120 "$GAME" --script "$WORK/$name.txt" -w "$@" >"$WORK/$name.log" 2>&1 ||
    fail "$name: exit code $? ($(tail -n 3 "$WORK/$name.log"))"
}

# A game from the top menu, its intro closed with Escape; from then on only
# keys until the pointer moves 40 pixels down at frame 133: the arrows take
# the paddle to its lowest line and to the top wall, Space launches. Then
# the game is left, its score enters the empty table and a name of one m is
# typed (which must not mute).
game_script() {
  cat <<'SCRIPT'
0 seed 3
3 down left
4 up left
10 mouse 300 245
13 down left
14 up left
20 mouse 300 160
21 down left
22 up left
31 key escape
32 keyup escape
36 dump start.dump
40 key down
80 keyup down
82 dump bottom.dump
85 key up
130 keyup up
132 dump top.dump
133 rel 0 40
136 dump moved.dump
140 key space
141 keyup space
400 dump played.dump
401 key escape
402 keyup escape
405 mouse 230 285
406 down left
407 up left
416 key escape
417 keyup escape
426 key m
427 keyup m
430 key return
431 keyup return
440 dump table.dump
441 quit
SCRIPT
}

# ---------------------------------------------------------------- keys, sensitivity 2
mkdir -p "$WORK/player/.brixar"
printf 'mouse-sensitivity 200\n' >"$WORK/player/.brixar/comforts"
game_script >"$WORK/keys.txt"
run player keys --save-files --record "$WORK/session.rec"
expect start.dump paddleY 225.000000
expect start.dump paddleSize 1
expect bottom.dump paddleY 360.000000  # 390 less 30 for the paddle's size
expect top.dump paddleY 90.000000
# 40 pixels at 1.1 times the motion, times 2.
expect moved.dump paddleY 178.000000
score=$(value played.dump score)
[ "${score:-0}" -gt 0 ] || fail "the ball launched by Space scored nothing"
expect table.dump NameLength 1
grep -q '^mute' "$WORK/player/.brixar/comforts" && fail "the m typed into the name muted"
grep -q '^0 sensitivity 200$' "$WORK/session.rec" || fail "the recorded session does not say its sensitivity"

# The game's replay, watched by a player with sensitivity 0.5: the paddle
# goes where it went in the game.
replay=$(ls "$WORK/player/.brixar/replays/"*.replay 2>/dev/null | head -n 1)
if [ -z "$replay" ]; then
  fail "the game's replay was not kept"
else
  mkdir -p "$WORK/viewer/.brixar"
  printf 'mouse-sensitivity 50\n' >"$WORK/viewer/.brixar/comforts"
  printf '0 seed 9\n3000 quit\n' >"$WORK/watch.txt"
  run viewer watch --replay "$replay" --dump "$WORK/watched.dump"
  expect watched.dump paddleY 178.000000
  expect watched.dump score "$score"
fi
# The recorded session, run by a player with sensitivity 3.
printf 'mouse-sensitivity 300\n' >"$WORK/viewer/.brixar/comforts"
grep -v ' dump ' "$WORK/session.rec" >"$WORK/session.txt"
run viewer session --dump "$WORK/session.dump"
expect session.dump paddleY 178.000000
expect session.dump score "$score"

# ---------------------------------------------------------------- the comforts page
# Options, then the comforts page (its button right of OK); the sensitivity
# up one step, mute on; Escape goes back to the options. Then M unmutes
# on the top menu.
cat >"$WORK/page.txt" <<'SCRIPT'
0 seed 1
3 down left
4 up left
10 mouse 300 298
12 down left
13 up left
20 mouse 510 372
22 down left
23 up left
26 mouse 400 112
28 down left
29 up left
32 mouse 400 212
34 down left
35 up left
37 mouse 320 20
40 shot page.png
40 dump page.dump
41 key escape
42 keyup escape
45 dump back.dump
46 quit
SCRIPT
run player page --save-files
expect page.dump MenuScreen 5
expect back.dump MenuScreen 3
[ "$(cat "$WORK/player/.brixar/comforts" 2>/dev/null)" = "# Brikon: Zentra comforts, one \`name value\` a line
mouse-sensitivity 225
window-scale 0
mute 1" ] || fail "the comforts page wrote: $(cat "$WORK/player/.brixar/comforts")"
grep -q "^Refused" "$WORK/page.log" && fail "the page run refused something: $(grep '^Refused' "$WORK/page.log")"
# A restart reads the page's sensitivity back: 40 pixels now go 99.
game_script >"$WORK/restart.txt"
run player restart
expect moved.dump paddleY 189.000000
# M on the menu brings the sound back, and says so in the file.
printf '0 seed 1\n3 down left\n4 up left\n10 key m\n11 keyup m\n14 quit\n' >"$WORK/unmute.txt"
run player unmute --save-files
grep -q '^mute 0$' "$WORK/player/.brixar/comforts" || fail "M did not unmute: $(cat "$WORK/player/.brixar/comforts")"

# ---------------------------------------------------------------- hostile files
# Each is refused with one line naming the file; the game plays with the
# defaults (40 pixels go 44).
i=0
for content in 'mouse-sensitivity 9000' 'mute yes' $'\x7fELF\x02\x01' 'window-scale -3'; do
  i=$((i + 1))
  mkdir -p "$WORK/hostile$i/.brixar"
  printf 'mouse-sensitivity 300\n%s\n' "$content" >"$WORK/hostile$i/.brixar/comforts"
  game_script >"$WORK/hostile$i.txt"
  run "hostile$i" "hostile$i"
  lines=$(grep -c "^Refused '$WORK/hostile$i/.brixar/comforts': .*; using the default comforts\.$" "$WORK/hostile$i.log")
  [ "$lines" = 1 ] || fail "hostile file $i ($content): $lines refusal lines"
  expect moved.dump paddleY 134.000000
done
# A gigabyte of it is not read.
mkdir -p "$WORK/huge/.brixar"
truncate -s 1G "$WORK/huge/.brixar/comforts"
game_script >"$WORK/huge.txt"
run huge huge
grep -q "^Refused '$WORK/huge/.brixar/comforts': line 1 holds a byte that is no text\|^Refused '$WORK/huge/.brixar/comforts': it is too large" "$WORK/huge.log" ||
  fail "the huge file was not refused"
expect moved.dump paddleY 134.000000

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "comforts: all checks passed"
