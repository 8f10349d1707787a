#!/bin/bash
# -g on a machine whose OpenGL renders in software (Mesa's llvmpipe under a
# virtual X server): the game says so in one line and runs on its software
# path, with no more threads than a run with -s, and its options screen
# says OpenGL is not available here instead of offering it. OpenGL chosen
# on the options screen of a -s run comes to the same.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xserver.sh"
need_tools skip Xvfb
x_work gl-fallback
failures=0
cd "$BUILD" || exit 1

start_x 1024x768
export DISPLAY=$X_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# The game chooses these itself; a user's own settings would win.
unset SDL12COMPAT_OPENGL_SCALING SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
# Under the sanitizers, leak checking of an X client can hang in the GL driver.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# live SWITCH: a live run in a window for a few seconds; notes its threads
# once it has settled into the intro, then asks it to quit as a window
# manager would.
live() {
  mkdir -p "$WORK/home-$1"
  HOME="$WORK/home-$1" "$GAME" -w "$1" >"$WORK/live$1.log" 2>&1 &
  local pid=$!
  sleep 4
  awk '/^Threads:/ { print $2 }' "/proc/$pid/status" >"$WORK/threads$1" 2>/dev/null
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  echo $? >"$WORK/rc$1"
}
live -s
live -g

if grep -q "OpenGL presentation unavailable" "$WORK/live-g.log"; then
  echo "skipped: no OpenGL at all under this X server"
  exit 0
fi
lines=$(grep -c "^OpenGL renders in software here (.*); using the software path\.$" "$WORK/live-g.log")
[ "$lines" = 1 ] || fail "-g: expected one line saying OpenGL renders in software, got $lines:
$(head -20 "$WORK/live-g.log")"
grep -q "^OpenGL renders in software here (.*pipe\|^OpenGL renders in software here (.*swrast\|^OpenGL renders in software here (.*Software" \
  "$WORK/live-g.log" || fail "-g: the line does not name the renderer"
grep -q "OpenGL renders in software" "$WORK/live-s.log" && fail "-s: OpenGL was probed"
modes=$(grep -c "^Video mode 640 x 480 x 32 bpx created\.$" "$WORK/live-g.log")
[ "$modes" = 1 ] || fail "-g: expected one video mode (the software one), got $modes"
for s in -s -g; do
  [ "$(cat "$WORK/rc$s")" = 0 ] || fail "$s: exit code $(cat "$WORK/rc$s") ($(tail -n 3 "$WORK/live$s.log"))"
done
ts=$(cat "$WORK/threads-s" 2>/dev/null)
tg=$(cat "$WORK/threads-g" 2>/dev/null)
if [ -z "$ts" ] || [ -z "$tg" ]; then
  fail "no thread count (-s '$ts', -g '$tg')"
elif [ "$tg" -gt "$ts" ]; then
  fail "-g runs $tg threads, -s $ts: the software renderer is still running"
fi
# The choice stays as the player made it (byte 9 of the settings file).
opengl=$(od -An -tu1 -j 9 -N 1 "$WORK/home--g/.brixar/config" 2>/dev/null | tr -d ' ')
[ "$opengl" = 1 ] || fail "-g: the saved OpenGL choice is '$opengl', expected 1"

# The options screen, opened from the top menu, with each switch.
cat >"$WORK/options.txt" <<SCRIPT
0 seed 1
$(skip_intro)
$(click_at 10 300 298 2)
18 mouse 320 20
20 shot $WORK/options.png
21 quit
SCRIPT
for s in -s -g; do
  mkdir -p "$WORK/script$s"
  HOME="$WORK/script$s" timeout -k 5 120 "$GAME" --script "$WORK/options.txt" -w "$s" >"$WORK/script$s.log" 2>&1 ||
    fail "$s: scripted run: exit code $? ($(tail -n 3 "$WORK/script$s.log"))"
  mv "$WORK/options.png" "$WORK/options$s.png" 2>/dev/null || fail "$s: no screenshot"
done
# Chosen on the options screen of a -s run and applied: the same finding,
# and the screen then shows the row as not available.
cat >"$WORK/apply.txt" <<SCRIPT
0 seed 1
$(skip_intro)
$(click_at 10 300 298 2)
18 mouse 400 312
20 down left
21 up left
24 mouse 216 372
26 down left
27 up left
32 mouse 320 20
34 shot $WORK/applied.png
35 quit
SCRIPT
mkdir -p "$WORK/apply"
HOME="$WORK/apply" timeout -k 5 120 "$GAME" --script "$WORK/apply.txt" -w -s >"$WORK/apply.log" 2>&1 ||
  fail "applied: scripted run: exit code $? ($(tail -n 3 "$WORK/apply.log"))"
lines=$(grep -c "^OpenGL renders in software here (.*); using the software path\.$" "$WORK/apply.log")
[ "$lines" = 1 ] || fail "applied: expected one line saying OpenGL renders in software, got $lines"
if command -v compare >/dev/null && [ -s "$WORK/options-s.png" ] && [ -s "$WORK/options-g.png" ]; then
  # The OpenGL row (its arrows and its value, y 280..330) differs; the rows
  # above it are alike.
  differ() {
    convert "$WORK/options-s.png" -crop "$1" +repage "$WORK/a.png"
    convert "$WORK/options-g.png" -crop "$1" +repage "$WORK/b.png"
    compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 >/dev/null | awk '{ print $1 }'
  }
  row=$(differ 640x50+0+280)
  above=$(differ 640x200+0+80)
  [ "${row:-0}" -gt 0 ] 2>/dev/null || fail "the OpenGL row looks the same with -g as with -s"
  [ "${above:-1}" = 0 ] || fail "the rows above the OpenGL row differ ($above pixels)"
  if [ -s "$WORK/applied.png" ]; then
    convert "$WORK/applied.png" -crop 640x50+0+280 +repage "$WORK/a.png"
    convert "$WORK/options-g.png" -crop 640x50+0+280 +repage "$WORK/b.png"
    applied=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 >/dev/null | awk '{ print $1 }')
    [ "${applied:-1}" = 0 ] || fail "after applying OpenGL the row does not read as with -g ($applied pixels)"
  else
    fail "applied: no screenshot"
  fi
fi

e2e_report "OpenGL in software: the software path, said once, not offered"
