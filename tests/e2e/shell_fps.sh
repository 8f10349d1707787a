#!/bin/bash
# The F key shows the frames-per-second counter at the top right, 5 pixels in
# from the edge; two otherwise equal scripted runs differ only there.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work shell-fps

script() {  # script NAME WITH_F
  {
    echo "0 seed 5"
    echo "3 down left"
    echo "4 up left"
    [ "$2" = yes ] && printf '10 key f\n11 keyup f\n'
    echo "90 shot $WORK/$1.png"
    echo "91 quit"
  } >"$WORK/$1.txt"
  (cd "$BUILD" && HOME=$WORK/home timeout -k 5 60 "$GAME" --script "$WORK/$1.txt" >/dev/null 2>&1) ||
    { echo "FAIL: run $1"; exit 1; }
}
script plain no
script counted yes

box=$(convert "$WORK/plain.png" "$WORK/counted.png" -compose difference -composite -trim \
  -format '%w %h %X %Y' info: 2>/dev/null)
read -r w h x y <<<"$box"
x=${x#+}
y=${y#+}
last=$((x + w - 1))  # the last column that changed
if [ -z "$box" ] || [ "$w" -le 1 ] || [ "$last" -gt 635 ] || [ "$last" -lt 625 ] || [ "$y" -lt 5 ] || [ "$y" -gt 8 ]; then
  echo "FAIL: the runs differ in '$box', expected a small box ending by x 635, from y 5"
  exit 1
fi
echo "frames-per-second counter: all good ($box)"
