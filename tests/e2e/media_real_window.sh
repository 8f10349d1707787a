#!/bin/bash
# The window presenter's own test against a real window: the media tests'
# real-window case skips under the dummy driver the test programs run with,
# so it runs here once more under a virtual X server, where the game's
# frames go straight into the window.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
TESTS=$BUILD/tests/test_media
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 0; }
[ -x "$TESTS" ] || { echo "FAIL: no media test program at $TESTS"; exit 1; }
WORK=$(mktemp -d /tmp/brixar-real-window-XXXXXX)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
# A desktop big enough for the 2x window.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
# Under the sanitizers, leak checking of an X client can hang in the GL driver.
DISPLAY=:$(cat "$WORK/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  timeout -k 5 120 "$TESTS" --gtest_filter='WindowPresenter.TheRealWindow*' >"$WORK/out.txt" 2>&1
rc=$?
if [ $rc -ne 0 ] || grep -q "SKIPPED" "$WORK/out.txt"; then
  echo "FAIL: the real-window test did not pass under the X server (exit $rc)"
  tail -30 "$WORK/out.txt"
  exit 1
fi
grep -q "\[  PASSED  \] 1 test" "$WORK/out.txt" || { echo "FAIL: the real-window test did not run"; tail -20 "$WORK/out.txt"; exit 1; }
echo "real window: passed"
