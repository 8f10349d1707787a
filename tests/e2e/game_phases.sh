#!/bin/bash
# The game's phases in a headless scripted run: a new game from the top menu,
# its level intro with the bricks laid out, play, a pause, the leave dialog
# cancelled and then confirmed, the game-over screen and back to the menu.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work phases

cat >"$WORK/run.txt" <<SCRIPT
0 seed 3
$(new_game_clicks)
30 dump $WORK/intro.txt
30 shot $WORK/intro.png
31 down right
32 up right
40 dump $WORK/playing.txt
40 shot $WORK/playing.png
41 down left
42 up left
80 key p
81 keyup p
84 dump $WORK/paused.txt
84 shot $WORK/paused.png
85 key p
86 keyup p
90 dump $WORK/resumed.txt
91 key escape
92 keyup escape
95 dump $WORK/leave.txt
95 shot $WORK/leave.png
96 mouse 380 285
97 down left
98 up left
100 dump $WORK/stayed.txt
101 key escape
102 keyup escape
105 mouse 230 285
106 down left
107 up left
110 dump $WORK/over.txt
110 shot $WORK/over.png
111 key escape
112 keyup escape
115 dump $WORK/menu.txt
116 quit
SCRIPT

mkdir -p "$WORK/home"
cd "$BUILD" || exit 1
HOME=$WORK/home timeout -k 5 60 "$GAME" --script "$WORK/run.txt" -w >"$WORK/out" 2>&1 ||
  { echo "FAIL: the run failed"; tail -20 "$WORK/out"; exit 1; }

# The level-1 intro over the freshly laid bricks.
expect intro.txt ScreenState 2
expect intro.txt phase 2
expect intro.txt level 0
expect intro.txt lives 3
expect intro.txt score 0
expect intro.txt pointsToNextLife 5000
expect intro.txt BallCount 1
bricks=$(value intro.txt brickCount)
[ "${bricks:-0}" -gt 0 ] || fail "no bricks on level 1"
grep -q "Total bricks on level $bricks" "$WORK/out" || fail "the generator laid out another count than $bricks"
grep -q "level 1, is bonus level no" "$WORK/out" || fail "no level line"
# Dismissed: the bricks stand as laid out, the ball rests on the paddle.
expect playing.txt phase 0
expect playing.txt brickCount "$bricks"
expect playing.txt bricksLeft "$bricks"
expect playing.txt MenuPointerShown 0
expect paused.txt phase 1
expect paused.txt MenuPointerShown 1
expect resumed.txt phase 0
expect leave.txt phase 4
expect stayed.txt phase 0
expect over.txt phase 3
expect over.txt lives 3
expect menu.txt ScreenState 1

for shot in intro playing paused leave over; do
  size=$(identify -format '%m %wx%h' "$WORK/$shot.png" 2>/dev/null)
  [ "$size" = "PNG 640x480" ] || fail "$shot.png: '$size'"
done
# Dialogs dim the game screen under them.
brightness() { convert "$WORK/$1.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null; }
play=$(brightness playing)
for dialog in intro paused leave over; do
  dim=$(brightness $dialog)
  awk -v d="${dim:-1}" -v p="${play:-0}" 'BEGIN { exit !(d < p * 0.85) }' ||
    fail "$dialog screen ($dim) is not dimmed against play ($play)"
done
cmp -s "$WORK/paused.png" "$WORK/leave.png" && fail "pause and leave dialogs look the same"

# The keyboard's Pause key pauses and resumes like P. X sends its press and
# release together, so each comes within one frame.
cat >"$WORK/pause.txt" <<SCRIPT
0 seed 3
$(new_game_clicks)
31 down right
32 up right
41 down left
42 up left
60 key pause
60 keyup pause
64 dump $WORK/pause-key.txt
70 key pause
70 keyup pause
74 dump $WORK/pause-again.txt
75 quit
SCRIPT
HOME=$WORK/home timeout -k 5 60 "$GAME" --script "$WORK/pause.txt" -w >"$WORK/pause-out" 2>&1 ||
  { fail "the Pause key run failed"; tail -5 "$WORK/pause-out"; }
expect pause-key.txt phase 1
expect pause-key.txt MenuPointerShown 1
expect pause-again.txt phase 0

e2e_report "game phases: all good"
