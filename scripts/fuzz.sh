#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan) in
# build-fuzz/, makes their seed corpora with the game's own writers, and runs
# every target in turn; prints per target the runs, the coverage reached and
# whether it crashed or hung.
#
#   bash scripts/fuzz.sh [SECONDS | -runs=N] [TARGET...]
#
# SECONDS per target (default 60), or a fixed number of runs. The corpus each
# target grows is kept in build-fuzz/corpus/<target>/ for the next run; a
# crash or hang leaves its input in build-fuzz/crashes/ (replay it with
# build-fuzz/fuzz/fuzz_<target> FILE). FUZZ_JOBS=N runs N targets at once.
# Exits 1 when a target failed, 0 with a note when clang is missing.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
LIMIT=${1:-60}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(pack settings scores savegame customlevels patterns glyphsheet script replay replayfile comforts)
case "$LIMIT" in
  -runs=[0-9]*) BUDGET=("$LIMIT") ;;
  [0-9]*) BUDGET=("-max_total_time=$LIMIT") ;;
  *) echo "usage: $0 [SECONDS | -runs=N] [TARGET...]" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
  echo "fuzz: clang is not installed; no fuzzing (bash scripts/install-deps.sh installs it)"
  exit 0
fi

BUILD=$ROOT/build-fuzz
# The targets need no generated assets; the seed maker cuts its patterns and
# glyph sheets from a pack when one has been built.
# The preset "fuzz" (CMakePresets.json) configures build-fuzz/ with clang.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake --preset fuzz >/tmp/brixar-fuzz-configure.log 2>&1 ||
    { cat /tmp/brixar-fuzz-configure.log; exit 1; }
fi
cmake --build --preset fuzz --parallel "$(nproc)" >"$BUILD/build.log" 2>&1 ||
  { tail -40 "$BUILD/build.log"; exit 1; }

PACK=${BRIXAR_PACK:-}
for candidate in build-asan/res/brixar.pak build/res/brixar.pak; do
  [ -z "$PACK" ] && [ -f "$candidate" ] && PACK=$ROOT/$candidate
done
SEEDS=$BUILD/seeds
rm -rf "$SEEDS"
"$BUILD/fuzz/brixar-fuzz-seeds" "$SEEDS" ${PACK:+"$PACK"} || { echo "fuzz: the seed maker failed"; exit 1; }
mkdir -p "$SEEDS/pack"
"$BUILD/brixar-pack" build "$SEEDS/pack/small.pak" "$SEEDS/pack-members" >/dev/null
# The replay kept with a high score, as the game wrote it.
mkdir -p "$SEEDS/replayfile"
cp tests/fixtures/replays/*.replay "$SEEDS/replayfile/" 2>/dev/null
# The recordings the golden replays play are the recorder's own too.
for rec in tests/golden/*.rec; do
  [ -f "$rec" ] || continue
  cp "$rec" "$SEEDS/script/"
  cp "$rec" "$SEEDS/replay/"
done

mkdir -p "$BUILD/crashes"
export ASAN_OPTIONS=${FUZZ_ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
# FUZZ_JOBS targets at a time (default one: the short runs must not crowd a
# small machine); each reports when all are done.
JOBS=${FUZZ_JOBS:-1}
declare -A began
run_target() {
  local target=$1
  "$BUILD/fuzz/fuzz_$target" "${BUDGET[@]}" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$target-" "$BUILD/corpus/$target" \
    "$SEEDS/$target" >"$BUILD/fuzz-$target.log" 2>&1
  echo $? >"$BUILD/fuzz-$target.rc"
  date +%s%N >"$BUILD/fuzz-$target.end"
}
for target in "${TARGETS[@]}"; do
  [ -x "$BUILD/fuzz/fuzz_$target" ] || { echo "fuzz: no target '$target'"; failed=1; continue; }
  mkdir -p "$BUILD/corpus/$target"
  rm -f "$BUILD/fuzz-$target.rc"
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  began[$target]=$(date +%s%N)
  run_target "$target" &
done
wait

printf '%-13s %10s %8s %7s %7s  %s\n' target runs seconds cov ft result
for target in "${TARGETS[@]}"; do
  [ -f "$BUILD/fuzz-$target.rc" ] || continue
  log=$BUILD/fuzz-$target.log
  rc=$(cat "$BUILD/fuzz-$target.rc")
  seconds=$(awk -v a="${began[$target]}" -v b="$(cat "$BUILD/fuzz-$target.end")" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
  runs=$(awk '/stat::number_of_executed_units/ { print $NF }' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(echo "$last" | sed -nE 's/.* cov: ([0-9]+).*/\1/p')
  ft=$(echo "$last" | sed -nE 's/.* ft: ([0-9]+).*/\1/p')
  if [ "$rc" -eq 0 ]; then
    result=ok
  else
    failed=1
    if grep -q "ERROR: libFuzzer: timeout" "$log"; then result="HANG"
    elif grep -q "out-of-memory" "$log"; then result="OUT OF MEMORY"
    else result="CRASH"; fi
    artifact=$(sed -nE 's/.*Test unit written to (.*)/\1/p' "$log" | tail -1)
    result="$result (exit $rc${artifact:+, input $artifact}; log $log)"
  fi
  printf '%-13s %10s %8s %7s %7s  %s\n' "$target" "${runs:-?}" "$seconds" "${cov:-?}" "${ft:-?}" "$result"
  if [ "$rc" -ne 0 ]; then
    grep -m 3 -E "check failed|ERROR: |runtime error" "$log" | sed 's/^/    /'
  fi
done
exit $failed
