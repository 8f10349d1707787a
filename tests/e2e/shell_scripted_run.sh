#!/bin/bash
# A headless scripted run through every screen the shell reaches: intro,
# top menu, new-game screen, game (its intro, play, the leave dialog and the
# game-over screen), result, back to the menu, the volume and
# F keys, focus lost and regained, and quitting from the menu.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work shell-run

cat >"$WORK/run.txt" <<SCRIPT
0 seed 99
2 shot $WORK/intro.png
3 down left
4 up left
10 mouse 300 245
12 dump $WORK/menu.txt
12 shot $WORK/menu.png
13 down left
14 up left
20 dump $WORK/newgame.txt
20 mouse 300 160
21 down left
22 dump $WORK/game.txt
22 up left
24 key escape
26 keyup escape
27 dump $WORK/playing.txt
28 key escape
30 keyup escape
31 dump $WORK/leave.txt
32 mouse 230 280
33 down left
34 up left
35 dump $WORK/over.txt
36 down right
37 up right
37 dump $WORK/result.txt
38 dump $WORK/back.txt
50 key -
52 keyup -
53 key shift+=
55 keyup shift+=
56 key f
57 keyup f
58 key f12
59 keyup f12
60 dump $WORK/keys.txt
61 active 0 2
63 dump $WORK/unfocused.txt
63 shot $WORK/unfocused.png
64 active 1 2
66 dump $WORK/refocused.txt
70 mouse 300 360
72 down left
73 up left
80 dump $WORK/never.txt
SCRIPT

mkdir -p "$WORK/home"
cd "$BUILD" || exit 1
HOME=$WORK/home timeout -k 5 60 "$GAME" --script "$WORK/run.txt" -w --dump "$WORK/end.txt" \
  >"$WORK/out" 2>&1
rc=$?
[ $rc -eq 0 ] || { echo "FAIL: exit code $rc"; tail -20 "$WORK/out"; exit 1; }

expect menu.txt ScreenState 1
expect menu.txt MenuScreen 0
expect menu.txt MenuPointerShown 1
expect menu.txt MouseX 300
expect newgame.txt MenuScreen 1
expect game.txt ScreenState 2
expect game.txt phase 2
expect playing.txt phase 0
expect leave.txt phase 4
expect over.txt phase 3
expect over.txt lives 3
expect result.txt ScreenState 3
expect back.txt ScreenState 1
expect back.txt MenuScreen 0
expect keys.txt SoundVolume 3
expect keys.txt MusicVolume 4
expect keys.txt ShowFps 1
expect unfocused.txt AppActive 0
expect refocused.txt AppActive 1
expect end.txt ScreenState 5
expect end.txt Frame 73
# The virtual clock: 16 ms a frame, frame 0 reads 16.
expect menu.txt Ticks 192
[ -e "$WORK/never.txt" ] && fail "the run went on after the quit choice"

# Without --save-files F12 leaves the player's folder alone and says so;
# with it, F12 saves the screen into the folder.
[ -e "$WORK/home/.brixar/screenshot-000.png" ] && fail "F12 wrote into the player's folder"
grep -qx "Screenshot not saved: this run leaves the player's files alone" "$WORK/out" || fail "F12: no line said why nothing was saved"
printf '0 seed 1\n3 down left\n4 up left\n10 key f12\n11 keyup f12\n13 quit\n' >"$WORK/f12.txt"
HOME=$WORK/saving timeout -k 5 60 "$GAME" --script "$WORK/f12.txt" -w --save-files >"$WORK/f12.out" 2>&1 ||
  fail "the run with --save-files failed"
cp "$WORK/saving/.brixar/screenshot-000.png" "$WORK/f12.png" 2>/dev/null || fail "F12 saved nothing"
for shot in intro menu unfocused f12; do
  size=$(identify -format '%m %wx%h' "$WORK/$shot.png" 2>/dev/null)
  [ "$size" = "PNG 640x480" ] || fail "$shot.png: '$size'"
done
# The focus-lost screen is black but for one line of text.
mean=$(convert "$WORK/unfocused.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)
awk -v m="${mean:-1}" 'BEGIN { exit !(m > 0.002 && m < 0.05) }' || fail "focus-lost screen brightness $mean"
cmp -s "$WORK/menu.png" "$WORK/unfocused.png" && fail "focus-lost screen looks like the menu"
grep -q "Sound volume 3" "$WORK/out" || fail "volume change not logged"
# A scripted run leaves the player's files alone.
[ -e "$WORK/home/.brixar/config" ] && fail "scripted run wrote the settings"

e2e_report "scripted run: all good"
