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
. "$(dirname "$0")/lib/xserver.sh"
x_work real-window
# A desktop big enough for the 2x window.
start_x 1920x1080
# Under the sanitizers, leak checking of an X client can hang in the GL driver.
DISPLAY=$X_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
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
