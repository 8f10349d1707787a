#!/bin/bash
# A recorded session replays to the same state. The session is a scripted run
# recorded with --record (no seed given); its recording, run as a script, must
# end in the same summary and record itself line for line again, and the
# session run once more repeats itself.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work shell-replay

cat >"$WORK/session.txt" <<SCRIPT
3 down left
4 up left
8 mouse 250 246
9 rel 40 -3
12 down left
13 up left
20 step 33
25 key shift+=
27 keyup shift+=
30 active 0 2
33 active 1 2
34 step 7
36 down wheelup
40 mouse 639 0 25 -9
41 axis 1 30000
43 axis 1 100
44 key shift+q
SCRIPT

play() {  # play NAME ARGS...
  local name=$1
  shift
  mkdir -p "$WORK/$name"
  (cd "$BUILD" && HOME=$WORK/$name timeout -k 5 60 "$GAME" -w "$@" >"$WORK/$name.out" 2>&1)
  local rc=$?
  [ $rc -eq 0 ] || { fail "$name: exit code $rc"; tail -5 "$WORK/$name.out"; }
}

play original --script "$WORK/session.txt" --record "$WORK/recording.txt" --dump "$WORK/original.dump"
play replay --script "$WORK/recording.txt" --record "$WORK/again.txt" --dump "$WORK/replay.dump"

grep -q "^0 seed " "$WORK/recording.txt" || fail "the recording does not start with the seed"
grep -q "^20 step 33$" "$WORK/recording.txt" || fail "the changed step was not recorded"
grep -qx "MusicVolume 4" "$WORK/original.dump" || fail "shift+= did not raise the music volume"
grep -qx "Frame 44" "$WORK/original.dump" || fail "the quit keys did not end the run at frame 44"
# Two frames of the stick at 30000 with steps of 7 ms: 4 pixels each.
grep -qx "MouseY 8" "$WORK/original.dump" || fail "the stick did not move the pointer"
diff -u "$WORK/original.dump" "$WORK/replay.dump" || fail "the replay ends differently"
diff -u "$WORK/recording.txt" "$WORK/again.txt" || fail "the replay records differently"

# The session has no seed line, yet a second run of it (no recording) ends
# exactly the same: a script seeds from its own clock, not the wall clock.
sleep 0.01
play other --script "$WORK/session.txt" --dump "$WORK/other.dump"
diff -u "$WORK/original.dump" "$WORK/other.dump" || fail "a seedless script did not repeat"

e2e_report "record and replay: all good"
