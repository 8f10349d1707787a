# A virtual X server for the runs that need a real window: the benchmarks
# and the end-to-end runs under X source this file.
#   x_work NAME        a scratch folder $WORK (/tmp/brixar-NAME-…); at exit every
#                      process in PIDS is ended and $WORK removed
#   start_x GEOMETRY   an X server of that screen size; sets X_DISPLAY and X_PID
#   stop_x             ends it
#   stop_process PID   asks a process to end, and kills it after 5 s
#   need_tools skip|fail TOOL...
#                      every tool is on the PATH, or the script ends: with
#                      "skipped" and success (an end-to-end run on a machine
#                      without them) or with a failure (a benchmark)
# A script puts each process it starts into PIDS, so that nothing outlives it.
PIDS=()
x_work() {
  WORK=$(mktemp -d "/tmp/brixar-$1-XXXXXX")
  trap x_cleanup EXIT
}
x_cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$WORK"
}
start_x() {
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  X_PID=$!
  PIDS+=("$X_PID")
  for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  [ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
  X_DISPLAY=:$(cat "$WORK/display")
}
stop_x() {
  kill "$X_PID" 2>/dev/null
  wait "$X_PID" 2>/dev/null
}
need_tools() {
  local how=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    if [ "$how" = skip ]; then
      echo "skipped: $tool is not installed"
      exit 0
    fi
    echo "$tool is not installed"
    exit 1
  done
}
stop_process() {
  kill "$1" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
