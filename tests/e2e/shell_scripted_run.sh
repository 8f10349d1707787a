#!/bin/bash
# A headless scripted run through every screen the shell reaches: intro,
# top menu, new-game screen, game, result, back to the menu, the volume and
# F keys, focus lost and regained, and quitting from the menu.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
WORK=$(mktemp -d /tmp/brixar-shell-run-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# value FILE NAME: the value of one "name value" line of a dump
value() { awk -v n="$2" '$1 == n { print $2 }' "$1"; }
expect() {  # expect FILE NAME VALUE
  local got
  got=$(value "$WORK/$1" "$2")
  [ "$got" = "$3" ] || fail "$1: $2 is '$got', expected '$3'"
}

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
21 down left
22 dump $WORK/game.txt
22 up left
23 dump $WORK/result.txt
24 dump $WORK/back.txt
30 key -
32 keyup -
33 key shift+=
35 keyup shift+=
36 key f
37 keyup f
38 key f12
39 keyup f12
40 dump $WORK/keys.txt
41 active 0 2
43 dump $WORK/unfocused.txt
43 shot $WORK/unfocused.png
44 active 1 2
46 dump $WORK/refocused.txt
50 mouse 300 360
52 down left
53 up left
60 dump $WORK/never.txt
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
expect result.txt ScreenState 3
expect back.txt ScreenState 1
expect back.txt MenuScreen 0
expect keys.txt SoundVolume 3
expect keys.txt MusicVolume 4
expect keys.txt ShowFps 1
expect unfocused.txt AppActive 0
expect refocused.txt AppActive 1
expect end.txt ScreenState 5
expect end.txt Frame 53
# The virtual clock: 16 ms a frame, frame 0 reads 16.
expect menu.txt Ticks 192
[ -e "$WORK/never.txt" ] && fail "the run went on after the quit choice"

# F12 saved the screen into the user folder.
cp "$WORK/home/.brixar/screenshot-000.png" "$WORK/f12.png" 2>/dev/null || fail "F12 saved nothing"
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

[ $failures -eq 0 ] && echo "scripted run: all good"
exit $failures
