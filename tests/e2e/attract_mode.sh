#!/bin/bash
# The top menu left alone for 30 seconds plays a demo: the pilot on a new game
# when no table entry has a replay, else the best entry's replay. A stick
# movement, a key or a click ends it at once, the click going no further than
# the demo (it lands on the New Game button, which stays shut); a demo that
# plays to its end also gives the menu back. The player's folder comes out
# byte for byte as it went in: no score, no saved game, no replay, no
# settings changed.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work attract
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# SHOTS=DIR keeps the screenshot of the demo for a look.
SHOTS=${SHOTS:-$WORK}

run() {  # run NAME HOME SCRIPT (exit code in $rc)
  mkdir -p "$2/.brixar"
  (cd "$BUILD" && HOME=$2 timeout -k 5 120 "$GAME" --script "$3" -w --save-files \
    >"$WORK/$1.out" 2>&1)
  rc=$?
  [ $rc -eq 0 ] || { fail "$1 ended with code $rc"; tail -5 "$WORK/$1.out"; }
}
# Every file of a player folder with its checksum (the lock file holds nothing).
folder_sums() { (cd "$1/.brixar" && find . -type f ! -name lock | sort | xargs -r sha256sum); }
# ScreenState and MenuScreen of a summary, as "1 0" for the top menu.
where() { echo "$(value "$1" ScreenState) $(value "$1" MenuScreen)"; }
expect_where() {  # expect_where DUMP "STATE SCREEN" WHAT
  [ "$(where "$1")" = "$2" ] || fail "$3: ScreenState and MenuScreen are '$(where "$1")', expected '$2'"
}

# --- no entry has a replay: the pilot plays
PILOT=$WORK/pilot
{ skip_intro; echo "10 quit"; } >"$WORK/first.txt"
run first "$PILOT" "$WORK/first.txt"
folder_sums "$PILOT" >"$WORK/pilot-before.sums"
# 30 s of 16 ms frames end in frame 1875: still the menu at 1860, the demo
# from 1880 on. A stick pushed ends the first demo; its idle time starts
# again there, so the second comes at about 2011 + 1875 and a click ends it
# (with the pointer put on the New Game button before: a motion would end
# the demo itself).
cat >"$WORK/pilot.txt" <<SCRIPT
0 seed 5
$(skip_intro)
1860 dump $WORK/pilot-1860.dump
1880 dump $WORK/pilot-1880.dump
2000 axis 0 20000
2002 dump $WORK/pilot-stick.dump
2010 axis 0 0
2011 mouse 300 245
3800 dump $WORK/pilot-menu.dump
4400 shot $SHOTS/attract-pilot.png
4401 dump $WORK/pilot-playing.dump
4451 down left
4452 up left
4455 dump $WORK/pilot-click.dump
4460 quit
SCRIPT
run pilot "$PILOT" "$WORK/pilot.txt"
expect_where pilot-1860.dump "1 0" "before 30 s"
expect_where pilot-1880.dump "2 0" "after 30 s"
expect_where pilot-stick.dump "1 0" "after the stick moved"
expect_where pilot-menu.dump "1 0" "soon after the first demo"
expect_where pilot-playing.dump "2 0" "the second demo"
expect_where pilot-click.dump "1 0" "after the click"
[ "$(value pilot-playing.dump score)" -gt 0 ] 2>/dev/null || fail "the pilot scored nothing in its demo"
[ "$(grep -c '^Demo: the pilot plays a new game\.$' "$WORK/pilot.out")" = 2 ] ||
  fail "the pilot did not play two demos"
[ "$(grep -c '^Demo left at frame ' "$WORK/pilot.out")" = 2 ] || fail "the two demos were not left"
folder_sums "$PILOT" >"$WORK/pilot-after.sums"
diff -u "$WORK/pilot-before.sums" "$WORK/pilot-after.sums" || fail "the pilot's demos changed the player's folder"

# --- the table's top entry has a replay: it plays, to its end the first time
TABLE=$WORK/table
{
  echo "0 seed 7"
  new_game_clicks
  echo "23 autoplay on"
  # Half-way the player turns the sensitivity up a step on the comforts
  # page (the leave dialog's OPTIONS, the button right of OK), and plays on.
  echo "300 autoplay off"
  echo "302 key escape"
  echo "303 keyup escape"
  click_at 305 300 320
  click_at 310 510 372
  click_at 315 400 112
  echo "320 dump $WORK/game-comforts.dump"
  echo "321 key escape"
  echo "322 keyup escape"
  echo "324 key escape"
  echo "325 keyup escape"
  echo "327 dump $WORK/game-back.dump"
  echo "328 autoplay on"
  leave_game_at 600
  echo "615 key a"
  echo "616 keyup a"
  echo "618 key return"
  echo "619 keyup return"
  echo "630 quit"
} >"$WORK/game.txt"
run game "$TABLE" "$WORK/game.txt"
ls "$TABLE/.brixar/replays/"* >/dev/null 2>&1 || fail "the game left no replay for the table"
expect game-comforts.dump MenuScreen 5
expect_where game-back.dump "2 0" "back in the game from the comforts page"
grep -q '^mouse-sensitivity 125$' "$TABLE/.brixar/comforts" 2>/dev/null || fail "the game's comforts page did not turn the sensitivity up"
folder_sums "$TABLE" >"$WORK/table-before.sums"
# The replayed game took some 600 frames: the first demo from frame 1876 is
# over by 2700 and the menu's idle time counts again from there (from about
# 2480); a key ends the second, the focus going to another window the third,
# each before its replayed player opens the options.
cat >"$WORK/table.txt" <<SCRIPT
0 seed 9
$(skip_intro)
1880 dump $WORK/table-1880.dump
2700 dump $WORK/table-ended.dump
4450 dump $WORK/table-again.dump
4451 key space
4452 keyup space
4455 dump $WORK/table-key.dump
6400 dump $WORK/table-third.dump
6401 active 0 2
6403 dump $WORK/table-focus.dump
6404 active 1 2
6410 quit
SCRIPT
run table "$TABLE" "$WORK/table.txt"
expect_where table-1880.dump "2 0" "the replay demo"
expect_where table-ended.dump "1 0" "after the replay demo played to its end"
expect_where table-again.dump "2 0" "the second replay demo"
expect_where table-key.dump "1 0" "after the key"
expect_where table-third.dump "2 0" "the third replay demo"
expect_where table-focus.dump "1 0" "after the focus went to another window"
grep -q '^Playing the replay of a: ' "$WORK/table.out" || fail "the demo was not the table's replay"
grep -q '^Replay played to its end: ' "$WORK/table.out" || fail "the replay demo did not play as recorded"
grep -q '^Demo: the pilot' "$WORK/table.out" && fail "the pilot played though the table has a replay"
folder_sums "$TABLE" >"$WORK/table-after.sums"
diff -u "$WORK/table-before.sums" "$WORK/table-after.sums" || fail "the replay demos changed the player's folder"
# The replayed player's sensitivity stays theirs: M pressed after the demo
# writes the viewer's comforts, the sensitivity untouched.
cp -r "$TABLE" "$WORK/table2"
printf 'mouse-sensitivity 150\n' >"$WORK/table2/.brixar/comforts"
{ echo "0 seed 9"; skip_intro; echo "2700 key m"; echo "2701 keyup m"; echo "2705 quit"; } >"$WORK/mute.txt"
run mute "$WORK/table2" "$WORK/mute.txt"
grep -q '^Replay played to its end: ' "$WORK/mute.out" || fail "the demo before the M did not play to its end"
grep -q '^mute 1$' "$WORK/table2/.brixar/comforts" 2>/dev/null || fail "M after the demo did not mute"
grep -q '^mouse-sensitivity 150$' "$WORK/table2/.brixar/comforts" 2>/dev/null ||
  fail "the demo left the replayed player's sensitivity: $(cat "$WORK/table2/.brixar/comforts" 2>/dev/null)"

# --- --autoplay starts its game from the top menu by itself; a script's
# `autoplay on` leaves the starting to the script
AUTO=$WORK/auto
{ echo "0 seed 5"; skip_intro; echo "8 autoplay on"; echo "200 dump $WORK/script-on.dump"; echo "201 quit"; } \
  >"$WORK/script-on.txt"
run script-on "$AUTO" "$WORK/script-on.txt"
expect_where script-on.dump "1 0" "a script's autoplay on at the menu"
{ echo "0 seed 5"; skip_intro; echo "200 dump $WORK/autoplay.dump"; echo "201 quit"; } >"$WORK/autoplay.txt"
mkdir -p "$AUTO/.brixar"
(cd "$BUILD" && HOME=$AUTO timeout -k 5 120 "$GAME" --script "$WORK/autoplay.txt" -w --autoplay >"$WORK/autoplay.out" 2>&1) ||
  fail "the --autoplay run failed"
expect_where autoplay.dump "2 0" "--autoplay at the menu"

e2e_report "attract mode: the pilot's and the table's demos entered and left, the folder unchanged" keep
