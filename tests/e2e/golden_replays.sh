#!/bin/bash
# Replays every golden recording in tests/golden/ and compares the whole state
# summary it ends in with the one recorded. A rule changed on purpose is
# re-recorded with scripts/record-golden.sh.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
GOLDEN=${BRIXAR_SOURCE_DIR:-$(dirname "$0")/../..}/tests/golden
. "$(dirname "$0")/lib/common.sh"
e2e_work golden
count=0
for rec in "$GOLDEN"/*.rec; do
  [ -e "$rec" ] || continue
  name=$(basename "$rec" .rec)
  count=$((count + 1))
  home=$WORK/$name
  mkdir -p "$home/.brixar"
  [ -d "$GOLDEN/scenarios/$name.home" ] && cp "$GOLDEN/scenarios/$name.home/"* "$home/.brixar/"
  # Without a sound device: which mixer channel an effect gets depends on
  # how fast the run goes, and nothing else in the game does.
  (cd "$BUILD" && HOME=$home SDL_AUDIODRIVER=none timeout -k 5 600 "$GAME" --script "$rec" -w --dump "$WORK/$name.dump" \
    >"$WORK/$name.out" 2>&1) || { echo "FAIL: $name: the replay failed"; tail -5 "$WORK/$name.out"; failures=$((failures + 1)); continue; }
  if ! diff -u "$GOLDEN/$name.dump" "$WORK/$name.dump"; then
    echo "FAIL: $name ends differently from its recording"
    failures=$((failures + 1))
  fi
done
[ $count -gt 0 ] || { echo "FAIL: no golden recordings found in $GOLDEN"; exit 1; }
e2e_report "golden replays: $count all as recorded"
