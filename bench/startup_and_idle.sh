#!/bin/bash
# Start-up time and idle cost of the game (figures, not a test).
#
#   bench/startup_and_idle.sh [BUILD_DIR] [RUNS]
#
# Start-up: wall time from the exec to the first presented frame (the game
# writes the wall clock of its first PresentFrame where
# BRIXAR_FIRST_FRAME_MARK says) of a scripted run that presents frame 0 and
# quits at the start of frame 1, median of RUNS runs (default 5): under the
# dummy driver, and under a virtual X server in software (-s) and OpenGL (-g)
# mode.
# Idle: the CPU share of one core the process takes while the top menu idles
# (pointer still, intro clicked away) under the virtual X server, from
# utime+stime in /proc/PID/stat over 10 s starting 16 s after the click, when
# the tip scroller has long filled the screen, in both modes.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
RUNS=${2:-5}
GAME=$BUILD/brixar
[ -x "$GAME" ] || { echo "no game binary at $GAME"; exit 1; }

. "$HERE/../tests/e2e/lib/xserver.sh"
need_tools fail Xvfb xdotool
x_work bench
mkdir -p "$WORK/home"
echo "1 quit" >"$WORK/quit.txt"

start_x 1024x768

now_us() { echo "${EPOCHREALTIME/./}"; }

# startup LABEL DRIVER ARGS...: median time from exec to the first presented frame in ms
startup() {
  local label=$1 driver=$2
  shift 2
  local times=() t0
  for _ in $(seq "$RUNS"); do
    rm -f "$WORK/mark"
    t0=$(now_us)
    (cd "$BUILD" && HOME=$WORK/home DISPLAY=$X_DISPLAY SDL_VIDEODRIVER=$driver SDL_AUDIODRIVER=dummy \
      BRIXAR_FIRST_FRAME_MARK=$WORK/mark exec timeout 60 "$GAME" "$@" --script "$WORK/quit.txt" \
      >"$WORK/startup.out" 2>&1) ||
      { echo "$label: the run failed"; tail -5 "$WORK/startup.out"; return; }
    [ -s "$WORK/mark" ] || { echo "$label: no first-frame mark"; return; }
    times+=($((($(head -n 1 "$WORK/mark") - t0) / 1000)))
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  printf '  %-28s %5d ms   (runs: %s)\n' "$label" "$median" "${times[*]}"
}

# idle LABEL ARGS...: CPU share of one core over 10 s in the top menu
idle() {
  local label=$1
  shift
  (cd "$BUILD" && HOME=$WORK/home DISPLAY=$X_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    exec timeout 60 "$GAME" "$@" >"$WORK/idle.out" 2>&1) &
  local game_pid=$!
  PIDS+=("$game_pid")
  local window
  window=$(DISPLAY=$X_DISPLAY timeout 30 xdotool search --sync --name 'Brikon: Zentra' | head -n 1)
  [ -n "$window" ] || { echo "  $label: no game window"; tail -5 "$WORK/idle.out"; return; }
  sleep 1
  # A click ends the intro; the pointer then rests beside the buttons while
  # the tip scroller fills the screen.
  DISPLAY=$X_DISPLAY xdotool mousemove --window "$window" 100 100 click 1
  sleep 16
  local pid ticks hz a b
  pid=$(pgrep -P "$game_pid" -x brixar || echo "$game_pid")
  pid=$(pgrep -P "$pid" -x brixar || echo "$pid")
  hz=$(getconf CLK_TCK)
  # utime and stime are the 14th and 15th fields; the name in brackets has no blanks here.
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  a=$(ticks)
  local t0 t1
  t0=$(now_us)
  sleep 10
  b=$(ticks)
  t1=$(now_us)
  awk -v d=$((b - a)) -v hz="$hz" -v us=$((t1 - t0)) -v l="$label" \
    'BEGIN { printf "  %-28s %5.1f %% of one core (%d ticks in %.2f s)\n", l, 100 * d / hz / (us / 1e6), d, us / 1e6 }'
  grep -q "OpenGL presentation unavailable" "$WORK/idle.out" && echo "    (no OpenGL context: it ran the software path)"
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
}

echo "Start-up, exec to the first presented frame (median of $RUNS):"
startup "dummy driver" dummy -w -s
startup "Xvfb, software (-s)" x11 -w -s
startup "Xvfb, OpenGL (-g)" x11 -w -g
echo "Idle top menu at 60 fps under Xvfb, CPU over 10 s:"
idle "Xvfb, software (-s)" -w -s
idle "Xvfb, OpenGL (-g)" -w -g
