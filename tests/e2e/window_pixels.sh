#!/bin/bash
# What the player sees is what the game drew: under a virtual X server the
# game's window, in a 1x window, in a 2x window (a 1920 x 1080 desktop) and
# in full screen, must hold exactly the game's own frame (its `shot`), pixel
# for pixel, scaled by whole pixels where the window is larger. The window
# is only sent the parts of a frame that changed, so a change that was
# missed would show here as pixels left over from an earlier frame: the
# scenes are reached through frames full of motion (the intro, the tip
# scroller, a hovered button, a game played by the demo pilot, the leave
# dialog over it), then the script's clock stands still and the window is
# taken.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xserver.sh"
need_tools skip Xvfb xdotool import compare convert
x_work window-pixels
failures=0
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
# Under the sanitizers, leak checking of an X client can hang in the GL driver.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# scene NAME FREEZE: the script that leads there; at FREEZE the clock stops,
# a little later the frame is saved, and later still the state summary says
# the window has had time to show it.
. "$(dirname "$0")/lib/window_scenes.sh"
scene() {
  {
    scene_lines "$1" "$2"
    echo "$(($2 + 20)) shot $WORK/frame.png"
    echo "$(($2 + 30)) dump $WORK/frozen.dump"
  } >"$WORK/$1.txt"
}
scene intro 6
scene menu 400
scene hover 420
scene play 1500
scene leave 1500

start_desktop() {  # GEOMETRY [wm]
  start_x "$1"
  export DISPLAY=$X_DISPLAY
  WM_PID=
  if [ "${2:-}" = wm ]; then
    # Full screen takes the whole screen only under a window manager.
    command -v evilwm >/dev/null || return 1
    evilwm -fn fixed >/dev/null 2>&1 &
    WM_PID=$!
    PIDS+=("$WM_PID")
    sleep 0.5
  fi
  return 0
}
stop_desktop() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  stop_x
}

# check LABEL SCENE MODE SCALE: the window against the game's frame.
check() {
  local label=$1 name=$2 mode=$3 scale=$4
  rm -rf "$WORK/home" "$WORK/frame.png" "$WORK/frozen.dump" "$WORK/window.png"
  mkdir -p "$WORK/home"
  (cd "$BUILD" && HOME=$WORK/home exec timeout -k 5 120 "$GAME" -s "$mode" --script "$WORK/$name.txt" \
    >"$WORK/run.out" 2>&1) &
  local pid=$!
  PIDS+=("$pid")
  local window
  window=$(timeout 30 xdotool search --sync --name 'Brikon: Zentra' | head -n 1)
  for _ in $(seq 900); do [ -s "$WORK/frozen.dump" ] && break; sleep 0.1; done
  if [ -z "$window" ] || [ ! -s "$WORK/frozen.dump" ] || [ ! -s "$WORK/frame.png" ]; then
    fail "$label $name: the run did not reach its scene"
    tail -5 "$WORK/run.out"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return
  fi
  import -window "$window" "$WORK/window.png" 2>/dev/null
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  local size expected
  size=$(identify -format '%wx%h' "$WORK/window.png" 2>/dev/null)
  if [ "$mode" = -f ]; then
    # Full screen letterboxes the picture: the middle 1440 x 1080 shows it,
    # each frame pixel as 2 x 2 or 3 x 3 window pixels, nearest sampled.
    [ "$size" = 1920x1080 ] || { fail "$label $name: the full screen is $size"; return; }
    convert "$WORK/frame.png" -sample 1440x1080\! "$WORK/expected.png"
    convert "$WORK/window.png" -crop 1440x1080+240+0 +repage "$WORK/shown.png"
    # The bars stay black.
    local bars
    bars=$(convert "$WORK/window.png" \( -size 1440x1080 xc:black \) -geometry +240+0 -composite \
      -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
    [ "$bars" = 0 ] || fail "$label $name: the bars beside the picture are not black"
  else
    expected=$((640 * scale))x$((480 * scale))
    [ "$size" = "$expected" ] || { fail "$label $name: the window is $size, not $expected"; return; }
    convert "$WORK/frame.png" -sample "${expected}!" "$WORK/expected.png"
    cp "$WORK/window.png" "$WORK/shown.png"
  fi
  local differing
  differing=$(compare -metric AE "$WORK/expected.png" "$WORK/shown.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "$label $name: $differing pixels differ from the frame"
  echo "  $label $name: $differing differing pixels"
}

start_desktop 1024x768
for s in intro menu hover play leave; do check "1x window" $s -w 1; done
stop_desktop
start_desktop 1920x1080
for s in menu play leave; do check "2x window" $s -w 2; done
stop_desktop
if start_desktop 1920x1080 wm; then
  for s in menu play; do check "full screen" $s -f 0; done
else
  echo "  full screen: skipped, no window manager (evilwm) is installed"
fi
stop_desktop

e2e_report "window pixels: all good"
