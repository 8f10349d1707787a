#!/bin/bash
# A real session under a virtual X server: the game is played with xdotool
# (a click through the intro, a held key, the window hidden and shown again,
# Shift+Q), recorded with --record, and the recording replayed headless must
# end in the same state. Also pins what the SDL layer reports when the window
# is hidden: a focus loss the game pauses on.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xserver.sh"
need_tools skip Xvfb xdotool
x_work shell-live
failures=0

start_x 640x480
export DISPLAY=$X_DISPLAY

mkdir -p "$WORK/home"
# Under the sanitizers, leak checking of an X client can hang in the GL driver.
(cd "$BUILD" && HOME=$WORK/home SDL_VIDEODRIVER=x11 ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" exec timeout -k 5 60 "$GAME" -w -s \
  --record "$WORK/recording.txt" --dump "$WORK/live.dump" >"$WORK/live.out" 2>&1) &
game_pid=$!
PIDS+=("$game_pid")
window=$(timeout 30 xdotool search --sync --name 'Brikon: Zentra' | head -n 1)
[ -n "$window" ] || { echo "FAIL: no game window"; tail "$WORK/live.out"; exit 1; }
sleep 1
xdotool mousemove 300 200 && sleep 0.2
xdotool mousedown 1 && sleep 0.2 && xdotool mouseup 1 && sleep 0.6
xdotool keydown minus && sleep 0.2 && xdotool keyup minus && sleep 0.3
xdotool windowunmap "$window" && sleep 0.8
xdotool windowmap "$window" && sleep 0.3
xdotool windowfocus "$window" 2>/dev/null
xdotool mousemove 320 260 && sleep 0.5
xdotool keydown shift && sleep 0.2 && xdotool key q && sleep 0.2 && xdotool keyup shift
wait "$game_pid"
rc=$?
game_pid=
[ $rc -eq 0 ] || { echo "FAIL: live run exit code $rc"; tail "$WORK/live.out"; exit 1; }

grep -qx "SoundVolume 3" "$WORK/live.dump" || fail "the held minus key did not lower the volume"
grep -qx "AppActive 1" "$WORK/live.dump" || fail "the game did not come back after the window was shown"
grep -q "^[0-9]* active 0 2$" "$WORK/recording.txt" || fail "hiding the window reported no focus loss"

(cd "$BUILD" && HOME=$WORK/home2 SDL_VIDEODRIVER=dummy timeout -k 5 60 "$GAME" -w \
  --script "$WORK/recording.txt" --dump "$WORK/replay.dump" >"$WORK/replay.out" 2>&1) ||
  { fail "replay failed"; tail -30 "$WORK/replay.out"; }
diff -u "$WORK/live.dump" "$WORK/replay.dump" || fail "the replay ends differently"

e2e_report "live record and replay: all good"
