#!/bin/bash
# CPU cost of play (figures, not a test): the demo pilot plays the first level
# at 60 frames per second in a real window under a virtual X server, software
# presentation, and the CPU share of one core is taken from utime+stime in
# /proc/PID/stat over 10 s. Once on a 1024 x 768 screen (a 1x window) and once
# on 1920 x 1080, where the window is scaled 2x.
#
#   bench/play_cpu.sh [BUILD_DIR]
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
GAME=$BUILD/brixar
[ -x "$GAME" ] || { echo "no game binary at $GAME"; exit 1; }
. "$HERE/../tests/e2e/lib/xserver.sh"
need_tools fail Xvfb xdotool
x_work play
now_us() { echo "${EPOCHREALTIME/./}"; }

# play LABEL SCREEN SCALE
play() {
  local label=$1 screen=$2 scale=$3
  start_x "$screen"
  local display=$X_DISPLAY
  mkdir -p "$WORK/home"
  (cd "$BUILD" && HOME=$WORK/home DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    exec timeout 90 "$GAME" -w -s --autoplay >"$WORK/play.out" 2>&1) &
  local game_pid=$!
  PIDS+=("$game_pid")
  local window
  window=$(DISPLAY=$display timeout 30 xdotool search --sync --name 'Brikon: Zentra' | head -n 1)
  [ -n "$window" ] || { echo "  $label: no game window"; tail -5 "$WORK/play.out"; return; }
  sleep 1
  click() {  # click X Y in game pixels
    DISPLAY=$display xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) \
      mousedown 1 sleep 0.15 mouseup 1
    sleep 0.5
  }
  click 100 100  # the intro
  click 300 245  # new game
  click 300 160  # start
  sleep 3
  local pid hz a b t0 t1
  pid=$(pgrep -P "$game_pid" -x brixar || echo "$game_pid")
  hz=$(getconf CLK_TCK)
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  a=$(ticks)
  t0=$(now_us)
  sleep 10
  b=$(ticks)
  t1=$(now_us)
  local started
  started=$(grep -c "is bonus level" "$WORK/play.out")
  awk -v d=$((b - a)) -v hz="$hz" -v us=$((t1 - t0)) -v l="$label" -v s="$started" \
    'BEGIN { printf "  %-34s %5.1f %% of one core (%d ticks in %.2f s; levels started: %d)\n", l, 100 * d / hz / (us / 1e6), d, us / 1e6, s }'
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  stop_x
}

echo "The demo pilot playing at 60 fps under Xvfb, software presentation, CPU over 10 s:"
play "1x window (1024 x 768 screen)" 1024x768 1
play "2x window (1920 x 1080 screen)" 1920x1080 2
