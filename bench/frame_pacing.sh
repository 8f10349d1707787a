#!/bin/bash
# How evenly the frames reach the screen: our game (and, when given, an
# earlier build of it) beside the ideal 60 Hz and beside another SDL 1.2
# arcade game from the distribution (tecnoballz, when it is installed:
# apt-get install tecnoballz) with the same software-presentation switches,
# under one virtual X server, runs interleaved: figures, not a test.
#
#   bench/frame_pacing.sh [BUILD_DIR] [EARLIER_BUILD_DIR] [SECONDS] [RUNS]
#
# (SECONDS 0 leaves the pacing runs out; CPU_SECONDS, 10 unless set, is
# the length of each CPU window.)
#
# Each run idles in the top menu (the intro clicked away; the tip scroller
# moves every frame, so every frame is presented) for SECONDS (60) after a
# settling second. The present probe (bench/present_probe.c) notes the
# steady clock of every present; from those come the present intervals'
# median, 99th percentile and maximum, the presents a second, and the
# doubled slots: presents that fall into the same 16.67 ms refresh slot as
# the one before, on a grid of slots placed with the presents' mean phase in
# the middle of a slot (the most a 60 Hz screen could hide), as a count for
# the run and per minute; and the missed slots, with no new frame, where the
# screen shows the last one again. Our game also writes its state summary at the end,
# whose Frame / (Ticks / 1000) is the frame rate its own clock saw.
# Then the CPU share of one core over 10 s in the idle menu with -s and
# with -g, for each of our builds (-g on a machine whose OpenGL renders in
# software).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(cd "${1:-$HERE/../build}" && pwd)
EARLIER=${2:-}
[ -n "$EARLIER" ] && EARLIER=$(cd "$EARLIER" && pwd)
SECONDS_RUN=${3:-60}
RUNS=${4:-1}
CPU_SECONDS=${CPU_SECONDS:-10}
. "$HERE/../tests/e2e/lib/xserver.sh"
need_tools fail Xvfb xdotool cc
[ -x "$BUILD/brixar" ] || { echo "no game binary at $BUILD/brixar"; exit 1; }
[ -z "$EARLIER" ] || [ -x "$EARLIER/brixar" ] || { echo "no game binary at $EARLIER/brixar"; exit 1; }
PEER_INSTALLED=$(command -v tecnoballz || { [ -x /usr/games/tecnoballz ] && echo /usr/games/tecnoballz; })

x_work pacing

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export USER=${USER:-bench}
cc -O2 -shared -fPIC "$HERE/present_probe.c" -o "$WORK/present_probe.so" -ldl || { echo "the probe did not build"; exit 1; }
PEER=
if [ -n "$PEER_INSTALLED" ]; then
  # The installed binary is set-group-id, and the loader ignores a preloaded
  # library for such a program: the probe goes into a plain copy.
  cp "$PEER_INSTALLED" "$WORK/peer"
  PEER=$WORK/peer
else
  echo "(tecnoballz is not installed: our figures only)"
fi

now_us() { echo "${EPOCHREALTIME/./}"; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
HZ=$(getconf CLK_TCK)

start_x 1024x768


click() {
  DISPLAY=$X_DISPLAY xdotool mousemove --window "$1" "$2" "$3" mousedown 1 sleep 0.15 mouseup 1
}

# The steady clock the probe writes is CLOCK_MONOTONIC; this reads it.
cat >"$WORK/mono.c" <<'EOF'
#include <stdio.h>
#include <time.h>
int main(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  printf("%lld\n", (long long)t.tv_sec * 1000000LL + t.tv_nsec / 1000);
  return 0;
}
EOF
cc -O2 "$WORK/mono.c" -o "$WORK/mono" || exit 1

# analyse LABEL TIMES FROM TO: one line of figures for the presents in
# [FROM, TO] (steady-clock microseconds).
analyse() {
  awk -v label="$1" -v from="$3" -v to="$4" '
    # A present within a millisecond of the one before belongs to the same
    # frame (the peer updates its screen in two calls a frame).
    $1 >= from && $1 <= to { if (n > 0 && $1 - t[n - 1] < 1000) { calls++; next } t[n++] = $1; calls++ }
    END {
      if (n < 3) { printf "%-26s too few presents (%d)\n", label, n; exit }
      P = 1e6 / 60
      for (i = 1; i < n; i++) d[i - 1] = (t[i] - t[i - 1]) / 1000
      m = n - 1
      # insertion sort is too slow for a minute of frames: a simple heap sort
      for (i = int(m / 2) - 1; i >= 0; i--) sift(i, m)
      for (e = m - 1; e > 0; e--) { x = d[0]; d[0] = d[e]; d[e] = x; sift(0, e) }
      med = (m % 2) ? d[int(m / 2)] : (d[m / 2 - 1] + d[m / 2]) / 2
      p99 = d[int(0.99 * (m - 1) + 0.5)]
      mx = d[m - 1]
      fps = (n - 1) / ((t[n - 1] - t[0]) / 1e6)
      # the mean phase of the presents on a 60 Hz grid, then slots centred on it
      sx = 0; sy = 0
      for (i = 0; i < n; i++) { a = 2 * 3.141592653589793 * ((t[i] - t[0]) % P) / P; sx += cos(a); sy += sin(a) }
      phase = atan2(sy, sx) / (2 * 3.141592653589793) * P
      edge = phase - P / 2
      doubled = 0; missed = 0
      for (i = 0; i < n; i++) {
        s = int((t[i] - t[0] - edge + 10 * P) / P)
        if (i > 0 && s == last) doubled++
        if (i > 0 && s > last + 1) missed += s - last - 1
        last = s
      }
      minutes = (t[n - 1] - t[0]) / 6e7
      printf "%-26s %7d %7d %9.2f %9.2f %9.2f %9.2f %8d %10.1f %8d\n", label, calls, n, fps, med, p99, mx, doubled, doubled / minutes, missed
    }
    function sift(r, size,   c, x) {
      while ((c = 2 * r + 1) < size) {
        if (c + 1 < size && d[c + 1] > d[c]) c++
        if (d[r] >= d[c]) return
        x = d[r]; d[r] = d[c]; d[c] = x; r = c
      }
    }' "$2"
}

# run LABEL KIND BINARY ARGS...: one idle-menu run of a game (KIND ours or
# peer); appends its figures to $WORK/table.
run() {
  local label=$1 kind=$2 binary=$3
  shift 3
  local times=$WORK/times-$label home=$WORK/home-$label dump=$WORK/dump-$label
  rm -rf "$times" "$home" "$dump" && mkdir -p "$home"
  local pid name
  if [ "$kind" = ours ]; then
    (cd "$(dirname "$binary")" && HOME=$home DISPLAY=$X_DISPLAY LD_PRELOAD=$WORK/present_probe.so \
      PROBE_PRESENT_TIMES=$times SDL12COMPAT_OPENGL_SCALING=0 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
      exec "$binary" "$@" --dump "$dump" >"$WORK/out-$label" 2>&1) &
    name='Brikon: Zentra'
  else
    (cd "$WORK" && HOME=$home DISPLAY=$X_DISPLAY LD_PRELOAD=$WORK/present_probe.so PROBE_PRESENT_TIMES=$times \
      SDL12COMPAT_OPENGL_SCALING=0 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
      exec "$binary" "$@" >"$WORK/out-$label" 2>&1) &
    name=TecnoballZ
  fi
  pid=$!
  PIDS+=("$pid")
  local window
  window=$(DISPLAY=$X_DISPLAY timeout 30 xdotool search --sync --name "$name" | head -n 1)
  [ -n "$window" ] || { echo "  $label: no window"; tail -5 "$WORK/out-$label"; stop_process "$pid"; return; }
  sleep 1
  if [ "$kind" = ours ]; then click "$window" 100 100; else DISPLAY=$X_DISPLAY xdotool mousemove --window "$window" 100 100; fi
  sleep 1
  local from to
  from=$("$WORK/mono")
  sleep "$SECONDS_RUN"
  to=$("$WORK/mono")
  stop_process "$pid"
  analyse "$label" "$times" "$from" "$to" >>"$WORK/table"
  if [ -s "$dump" ]; then
    awk -v l="$label" '$1 == "Frame" { f = $2 } $1 == "Ticks" { t = $2 }
      END { if (t > 0) printf "%-26s Frame %d / (Ticks %d / 1000) = %.2f\n", l, f, t, f / (t / 1000) }' "$dump" >>"$WORK/clock"
  fi
}

# cpu LABEL BINARY ARGS...: CPU share of one core over CPU_SECONDS in the idle menu.
cpu() {
  local label=$1 binary=$2
  shift 2
  local home=$WORK/home-cpu
  rm -rf "$home" && mkdir -p "$home"
  (cd "$(dirname "$binary")" && HOME=$home DISPLAY=$X_DISPLAY exec "$binary" "$@" >"$WORK/out-cpu" 2>&1) &
  local pid=$!
  PIDS+=("$pid")
  local window
  window=$(DISPLAY=$X_DISPLAY timeout 30 xdotool search --sync --name 'Brikon: Zentra' | head -n 1)
  [ -n "$window" ] || { echo "  $label: no window"; stop_process "$pid"; return; }
  sleep 1
  click "$window" 100 100
  sleep 4
  local a b u0 u1 threads
  a=$(ticks "$pid")
  u0=$(now_us)
  sleep "$CPU_SECONDS"
  b=$(ticks "$pid")
  u1=$(now_us)
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status")
  local rss
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  stop_process "$pid"
  local note
  note=$(grep -m1 -i "opengl" "$WORK/out-cpu" | grep -v glSDL)
  awk -v l="$label" -v d=$((b - a)) -v hz="$HZ" -v us=$((u1 - u0)) -v th="$threads" -v r="$rss" -v n="$note" \
    'BEGIN { printf "%-30s CPU %6.2f %%  threads %3d  resident %6.1f MB  %s\n", l, 100 * d / hz / (us / 1e6), th, r / 1024, n }' >>"$WORK/cpu"
}

: >"$WORK/table"
: >"$WORK/clock"
: >"$WORK/cpu"
[ "$SECONDS_RUN" -gt 0 ] && echo "idle top menu, 1x window on a 1024 x 768 virtual screen, $SECONDS_RUN s a run, $RUNS run(s), interleaved"
[ "$SECONDS_RUN" -gt 0 ] && for i in $(seq "$RUNS"); do
  echo " run $i"
  [ -n "$EARLIER" ] && run "ours-before-$i" ours "$EARLIER/brixar" -w -s
  run "ours-after-$i" ours "$BUILD/brixar" -w -s
  [ -n "$PEER" ] && run "tecnoballz-$i" peer "$PEER"
done

if [ "$SECONDS_RUN" -gt 0 ]; then
echo
printf '%-26s %7s %7s %9s %9s %9s %9s %8s %10s %8s\n' "" calls frames "per s" "median" "p99" "max" doubled "doubled/min" missed
printf '%-26s %7s %7s %9.2f %9.2f %9.2f %9.2f %8d %10.1f %8d\n' "ideal 60 Hz" "-" "-" 60 16.67 16.67 16.67 0 0 0
cat "$WORK/table"
echo "(calls: present calls; frames: presents a millisecond or more apart; per s: frames a second;"
echo " intervals between frames in ms; doubled: frames in the same 16.67 ms slot as the one before;"
echo " missed: slots with no new frame, where a 60 Hz screen shows the last one again)"
echo
cat "$WORK/clock"
fi

echo
echo "CPU in the idle menu, $CPU_SECONDS s from 4 s after the intro, software path (-s) and OpenGL (-g)"
for i in $(seq "$RUNS"); do
  [ -n "$EARLIER" ] && cpu "ours-before -s" "$EARLIER/brixar" -w -s
  [ -n "$EARLIER" ] && cpu "ours-before -g" "$EARLIER/brixar" -w -g
  cpu "ours-after -s" "$BUILD/brixar" -w -s
  cpu "ours-after -g" "$BUILD/brixar" -w -g
done
cat "$WORK/cpu"
