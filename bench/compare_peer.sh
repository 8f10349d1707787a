#!/bin/bash
# Our game beside another SDL 1.2 arcade game from the distribution
# (tecnoballz, when it is installed: apt-get install tecnoballz) under the
# same virtual X servers and the same software-presentation switches, runs
# interleaved, RUNS of each (at least 5): figures, not a test.
#
#   bench/compare_peer.sh [BUILD_DIR] [RUNS]
#
# Per run, on a 1024 x 768 screen with a 1x window:
#   - the time from exec to the first presented frame (our game writes the
#     wall clock of its first PresentFrame where BRIXAR_FIRST_FRAME_MARK
#     says; the peer's first SDL 1.2 present call is seen by a preloaded
#     probe, bench/present_probe.c, built here with cc);
#   - the CPU share of one core over 10 s while the top menu idles at 60
#     frames per second, from utime+stime in /proc/PID/stat, starting 16 s
#     after the intro was clicked away (the tip scroller has long filled
#     the screen by then), with the virtual X server's own share beside it;
#   - the peak resident set (VmHWM) at the end of that window.
# Then our game alone: the idle menu in a 2x window and in full screen on
# a 1920 x 1080 screen, and in play at 1x with the demo pilot (--autoplay);
# the peer in its game screen after its menu's first entry is clicked.
# Prints min, median and max of each figure and the ratios of the medians.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
RUNS=${2:-5}
[ "$RUNS" -ge 1 ] 2>/dev/null || { echo "RUNS must be a number"; exit 1; }
[ "$RUNS" -ge 5 ] || echo "(fewer than 5 runs: a smoke test, not figures for the record)"
GAME=$BUILD/brixar
[ -x "$GAME" ] || { echo "no game binary at $GAME"; exit 1; }
PEER_INSTALLED=$(command -v tecnoballz || { [ -x /usr/games/tecnoballz ] && echo /usr/games/tecnoballz; })

# The scratch folder and the virtual X servers (start_x sets X_DISPLAY and X_PID).
. "$HERE/../tests/e2e/lib/xserver.sh"
need_tools fail Xvfb xdotool evilwm
x_work compare

# The same switches for both games (ours sets them itself when unset).
export SDL12COMPAT_OPENGL_SCALING=0 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export USER=${USER:-bench}

PEER=
command -v cc >/dev/null && cc -O2 -shared -fPIC "$HERE/present_probe.c" -o "$WORK/present_probe.so" -ldl 2>"$WORK/cc.out"
if [ -n "$PEER_INSTALLED" ]; then
  if [ -s "$WORK/present_probe.so" ]; then
    # The installed binary is set-group-id (for its score file), and the
    # loader ignores a preloaded library for such a program: the probe goes
    # into a plain copy of the same binary.
    cp "$PEER_INSTALLED" "$WORK/peer"
    PEER=$WORK/peer
  else
    echo "(the probe did not build, so the peer is left out:"
    cat "$WORK/cc.out"
    echo ")"
  fi
else
  echo "(tecnoballz is not installed: our figures only)"
fi

now_us() { echo "${EPOCHREALTIME/./}"; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
HZ=$(getconf CLK_TCK)



# click WINDOW X Y SCALE: a held click at game pixel (X, Y).
click() {
  DISPLAY=$X_DISPLAY xdotool mousemove --window "$1" $(($2 * $4)) $(($3 * $4)) mousedown 1 sleep 0.15 mouseup 1
}

# measure KIND PID T0 START_US MARK [PROBE_MARK]: waits until START_US, then
# records CPU over 10 s (game and X server) and the peak resident set;
# appends a line "KIND startup_ms cpu_percent xserver_percent peak_kB" to
# $WORK/results. The start-up is the game's own mark, or else the probe's
# (a build from before the mark existed presents through SDL_Flip).
measure() {
  local kind=$1 pid=$2 t0=$3 start=$4 mark=$5 probe=${6:-} startup=-1
  while [ "$(now_us)" -lt "$start" ]; do sleep 0.2; done
  if [ -s "$mark" ]; then
    startup=$((($(head -n 1 "$mark") - t0) / 1000))
  elif [ -n "$probe" ] && [ -s "$probe" ]; then
    startup=$((($(head -n 1 "$probe") - t0) / 1000))
  fi
  local a b xa xb u0 u1
  a=$(ticks "$pid")
  xa=$(ticks "$X_PID")
  u0=$(now_us)
  sleep 10
  b=$(ticks "$pid")
  xb=$(ticks "$X_PID")
  u1=$(now_us)
  local peak
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
  kill -0 "$pid" 2>/dev/null || { echo "  $kind: the game ended early"; return; }
  awk -v k="$kind" -v s="$startup" -v d=$((b - a)) -v x=$((xb - xa)) -v hz="$HZ" -v us=$((u1 - u0)) -v p="${peak:-0}" \
    'BEGIN { printf "%s %d %.2f %.2f %d\n", k, s, 100 * d / hz / (us / 1e6), 100 * x / hz / (us / 1e6), p }' >>"$WORK/results"
  tail -n 1 "$WORK/results" | awk '{ printf "  %-12s start-up %5s ms  CPU %6.2f %%  X server %6.2f %%  peak %6.1f MB\n", $1, $2, $3, $4, $5 / 1024 }'
}

# ours KIND SCALE ARGS...: one run of our game (KIND menu or play).
ours() {
  local kind=$1 scale=$2
  shift 2
  local mark=$WORK/mark probe=$WORK/probe-mark
  rm -f "$mark" "$probe"
  rm -rf "$WORK/home" && mkdir -p "$WORK/home"
  local preload=
  [ -s "$WORK/present_probe.so" ] && preload=$WORK/present_probe.so
  local t0
  t0=$(now_us)
  (cd "$BUILD" && HOME=$WORK/home DISPLAY=$X_DISPLAY BRIXAR_FIRST_FRAME_MARK=$mark LD_PRELOAD=$preload \
    PROBE_FIRST_PRESENT=$probe exec "$GAME" -s "$@" >"$WORK/ours.out" 2>&1) &
  local pid=$!
  PIDS+=("$pid")
  local window
  window=$(DISPLAY=$X_DISPLAY timeout 30 xdotool search --sync --name 'Brikon: Zentra' | head -n 1)
  [ -n "$window" ] || { echo "  ours: no game window"; tail -5 "$WORK/ours.out"; stop_process "$pid"; return; }
  sleep 1
  click "$window" 100 100 "$scale"  # the intro
  local clicked
  clicked=$(now_us)
  if [ "$kind" = play ]; then
    sleep 0.5
    click "$window" 300 245 "$scale"  # new game
    sleep 0.5
    click "$window" 300 160 "$scale"  # start
    clicked=$(now_us)
    measure "$kind" "$pid" "$t0" $((clicked + 3000000)) "$mark" "$probe"
  else
    measure "$kind" "$pid" "$t0" $((clicked + 16000000)) "$mark" "$probe"
  fi
  stop_process "$pid"
}

# peer KIND: one run of the peer (KIND menu, or play: its first menu entry).
peer() {
  local kind=$1
  local mark=$WORK/peer-mark
  rm -f "$mark"
  rm -rf "$WORK/peer-home" && mkdir -p "$WORK/peer-home"
  local t0
  t0=$(now_us)
  (cd "$WORK" && HOME=$WORK/peer-home DISPLAY=$X_DISPLAY LD_PRELOAD=$WORK/present_probe.so PROBE_FIRST_PRESENT=$mark \
    exec "$PEER" >"$WORK/peer.out" 2>&1) &
  local pid=$!
  PIDS+=("$pid")
  local window
  window=$(DISPLAY=$X_DISPLAY timeout 30 xdotool search --sync --name 'TecnoballZ' | head -n 1)
  [ -n "$window" ] || { echo "  peer: no window"; tail -5 "$WORK/peer.out"; stop_process "$pid"; return; }
  sleep 1
  # The pointer rests beside the menu, as ours does.
  DISPLAY=$X_DISPLAY xdotool mousemove --window "$window" 100 100
  local started
  started=$(now_us)
  if [ "$kind" = play ]; then
    click "$window" 310 250 1  # "START THE GAME!"
    sleep 1
    click "$window" 310 250 1  # launch the ball
    started=$(now_us)
    measure "peer-$kind" "$pid" "$t0" $((started + 3000000)) "$mark"
  else
    measure "peer-$kind" "$pid" "$t0" $((started + 16000000)) "$mark"
  fi
  stop_process "$pid"
}

# stats KIND FIELD [DIVISOR]: "min median max" of one column of the results.
stats() {
  awk -v k="$1" -v f="$2" -v d="${3:-1}" '$1 == k && $f >= 0 { printf "%.2f\n", $f / d }' "$WORK/results" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "- - -"; exit } m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m, v[NR] }'
}

: >"$WORK/results"
start_x 1024x768
SMALL_X=$X_DISPLAY SMALL_PID=$X_PID
echo "1024 x 768 screen, 1x window: idle top menu and start-up, interleaved ($RUNS runs each)"
for i in $(seq "$RUNS"); do
  echo " run $i"
  X_DISPLAY=$SMALL_X X_PID=$SMALL_PID ours menu 1 -w
  [ -n "$PEER" ] && X_DISPLAY=$SMALL_X X_PID=$SMALL_PID peer menu
done
echo "1024 x 768 screen, 1x window: in play"
for i in $(seq "$RUNS"); do
  echo " run $i"
  X_DISPLAY=$SMALL_X X_PID=$SMALL_PID ours play 1 -w --autoplay
  [ -n "$PEER" ] && X_DISPLAY=$SMALL_X X_PID=$SMALL_PID peer play
done
stop_process "$SMALL_PID"

start_x 1920x1080
# Full screen needs a window manager to take the whole screen.
DISPLAY=$X_DISPLAY evilwm -fn fixed >/dev/null 2>&1 &
WM_PID=$!
PIDS+=("$WM_PID")
sleep 0.5
echo "1920 x 1080 screen: a 2x window and full screen, idle top menu"
for i in $(seq "$RUNS"); do
  echo " run $i"
  ours menu2x 2 -w
  ours fullscreen 1 -f
done
stop_process "$WM_PID"
stop_process "$X_PID"

echo
echo "Medians of $RUNS runs (min / median / max)"
row() {  # LABEL KIND FIELD DIVISOR [PEER_KIND]
  read -r omin omed omax <<<"$(stats "$2" "$3" "$4")"
  printf '%-44s %8s %8s %8s' "$1" "$omin" "$omed" "$omax"
  if [ -n "${5:-}" ] && [ -n "$PEER" ]; then
    read -r pmin pmed pmax <<<"$(stats "$5" "$3" "$4")"
    awk -v a="$omed" -v b="$pmed" -v lo="$pmin" -v hi="$pmax" -v m="$pmed" \
      'BEGIN { printf " | %8s %8s %8s | %s\n", lo, m, hi, (b + 0 > 0 ? sprintf("%.2f", a / b) : "-") }'
  else
    echo
  fi
}
printf '%-44s %26s | %26s | %s\n' "figure" "ours" "tecnoballz, software" "ratio"
row "CPU % of one core, menu idle, 1x window" menu 3 1 peer-menu
row "time from exec to first presented frame, ms" menu 2 1 peer-menu
row "peak resident memory, MB" menu 5 1024 peer-menu
row "CPU % of one core, in play, 1x window" play 3 1 peer-play
row "X server CPU %, menu idle, 1x window" menu 4 1 peer-menu
row "CPU %, menu idle, 2x window (1920 x 1080)" menu2x 3 1
row "CPU %, menu idle, full screen (1920 x 1080)" fullscreen 3 1
read -r _ m1 _ <<<"$(stats menu 3)"
read -r _ m2 _ <<<"$(stats menu2x 3)"
read -r _ mf _ <<<"$(stats fullscreen 3)"
awk -v a="$m1" -v b="$m2" -v c="$mf" 'BEGIN { if (a > 0) printf "2x window = %.2f times the 1x figure, full screen = %.2f times\n", b / a, c / a }'
echo "(peer in play: its game screen after \"START THE GAME!\" and one click that launches the ball;"
echo " ours in play: the demo pilot playing the first levels)"
