#!/bin/bash
# The window scale of the comforts page under a virtual X server (1920 x
# 1080, where the largest whole scale is 2): a window opens at 2x, and at 1x
# when the comforts file says 1; the page's left arrow makes a 2x window 1x
# at once, and the file keeps it.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 0; }
command -v xwininfo >/dev/null && command -v xdotool >/dev/null || { echo "skipped: no xwininfo or xdotool"; exit 0; }
WORK=$(mktemp -d /tmp/brixar-window-scale-XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$WORK/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
cd "$BUILD" || exit 1

# sizes NAME: runs $WORK/NAME.txt and prints the window's sizes in the order
# they were seen, each once.
sizes() {
  HOME="$WORK/home" timeout -k 5 120 "$GAME" --script "$WORK/$1.txt" -w --save-files >"$WORK/$1.log" 2>&1 &
  local pid=$! window=
  while kill -0 "$pid" 2>/dev/null; do
    [ -z "$window" ] && window=$(xdotool search --name 'Brikon: Zentra' 2>/dev/null | head -n 1)
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | awk '/Width:/ { w = $2 } /Height:/ { print w "x" $2 }'
    sleep 0.02
  done | uniq | tr '\n' ' '
  wait "$pid" || echo "exit-$?"
}

mkdir -p "$WORK/home/.brixar"
printf 'window-scale 1\n' >"$WORK/home/.brixar/comforts"
printf '0 seed 1\n3 down left\n4 up left\n20000 quit\n' >"$WORK/one.txt"
seen=$(sizes one)
[ "$seen" = "640x480 " ] || fail "with window-scale 1 the window was: $seen"

# The largest, then the page's left arrow on the scale row (the options at
# y 298 of the top menu, the page's button right of OK).
printf 'window-scale 0\n' >"$WORK/home/.brixar/comforts"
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
20000 mouse 240 162
20002 down left
20003 up left
40000 quit
SCRIPT
seen=$(sizes page)
[ "$seen" = "1280x960 640x480 " ] || fail "the page's left arrow: the window was $seen"
grep -q '^window-scale 1$' "$WORK/home/.brixar/comforts" || fail "the comforts file: $(cat "$WORK/home/.brixar/comforts")"

[ "$failures" -eq 0 ] || exit 1
echo "window scale: passed"
