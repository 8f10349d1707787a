#!/bin/bash
# Pixel-for-pixel comparison of what two builds show in their window under
# a virtual X server: a 1x window, a 2x window and full screen on a
# 1920 x 1080 screen, at the intro, the top menu, a hovered button, a game
# in play and the game's leave dialog (figures, not a test).
#
#   bench/compare_shots.sh BUILD_A BUILD_B
#
# Each scene is reached by a script; from then on the script's clock stands
# still (step 0), so every moving thing stops where it was and the window
# holds one picture, which `import -window` takes once the run has written
# its state summary at that frame. Prints the number of differing pixels of
# each pair (0 is identical).
set -u
A=$(cd "${1:?BUILD_A}" && pwd)
B=$(cd "${2:?BUILD_B}" && pwd)
. "$(dirname "$0")/../tests/e2e/lib/xserver.sh"
need_tools fail Xvfb xdotool import compare evilwm
x_work shots
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

# scene NAME FRAME: the script lines that lead there, then the clock stops.
. "$(dirname "$0")/../tests/e2e/lib/window_scenes.sh"
scene() {
  { scene_lines "$1" "$2" && echo "$2 dump $WORK/frozen.dump"; } >"$WORK/$1.txt"
}
scene intro 6
scene menu 400
scene hover 420
scene play 1500
scene leave 1500

start_x_with_wm() {  # GEOMETRY
  start_x "$1"
  # Full screen needs a window manager to take the whole screen.
  DISPLAY=$X_DISPLAY evilwm -fn fixed >/dev/null 2>&1 &
  WM_PID=$!
  PIDS+=("$WM_PID")
  sleep 0.5
}

# shot BUILD SCENE MODE OUT
shot() {
  rm -rf "$WORK/home" && mkdir -p "$WORK/home"
  rm -f "$WORK/frozen.dump"
  (cd "$1" && HOME=$WORK/home DISPLAY=$X_DISPLAY exec ./brixar -s "$3" --script "$WORK/$2.txt" >"$WORK/run.out" 2>&1) &
  local pid=$!
  PIDS+=("$pid")
  local window
  window=$(DISPLAY=$X_DISPLAY timeout 30 xdotool search --sync --name 'Brikon: Zentra' | head -n 1)
  for _ in $(seq 600); do [ -s "$WORK/frozen.dump" ] && break; sleep 0.1; done
  sleep 1
  [ -n "$window" ] && DISPLAY=$X_DISPLAY import -window "$window" "$4" 2>/dev/null
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

compare_mode() {  # LABEL GEOMETRY MODE
  start_x_with_wm "$2"
  for s in intro menu hover play leave; do
    shot "$A" $s "$3" "$WORK/a.png"
    shot "$B" $s "$3" "$WORK/b.png"
    local size diff
    size=$(identify -format '%wx%h' "$WORK/b.png" 2>/dev/null)
    diff=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)
    printf '  %-22s %-6s %-10s differing pixels: %s\n' "$1" "$s" "$size" "$diff"
  done
  kill "$WM_PID" "$X_PID" 2>/dev/null
  wait "$WM_PID" "$X_PID" 2>/dev/null
}

echo "$A against $B"
compare_mode "1x window (1024x768)" 1024x768 -w
compare_mode "2x window (1920x1080)" 1920x1080 -w
compare_mode "full screen (1920x1080)" 1920x1080 -f
