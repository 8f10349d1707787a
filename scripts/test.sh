#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   bash scripts/test.sh        release build in build/
#   bash scripts/test.sh asan   debug build with AddressSanitizer and UBSan in build-asan/,
#                               then short fuzz runs and a short soak
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
case "$preset" in
  release) ;;
  asan)
    # sdl12-compat keeps one allocation of its video mode until exit; that is
    # its own and suppressed. Full stacks for everything else.
    ASAN_OPTIONS="fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1"
    export ASAN_OPTIONS
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  *)
    echo "usage: $0 [release|asan]" >&2
    exit 2
    ;;
esac
bash scripts/install-deps.sh
cmake --preset "$preset"
# The build runs the asset generators; a one-shot generator's unfreed memory
# is not worth failing a build for, its memory errors still are.
if [ "$preset" = asan ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" cmake --build --preset "$preset" --parallel "$(nproc)"
else
  cmake --build --preset "$preset" --parallel "$(nproc)"
fi
if [ "$preset" = asan ]; then
  # A real OpenGL context loads Mesa: its JIT threads deadlock when every
  # allocation takes a full stack, and its own allocations show as leaks, so
  # those tests run with the default unwinding and without leak checks.
  ctest --preset asan --timeout 600 -E '^OpenGlPresenter\.'
  ASAN_OPTIONS="strict_string_checks=1:detect_stack_use_after_return=1:detect_leaks=0" \
    ctest --preset asan --timeout 600 -R '^OpenGlPresenter\.'
  # A short run of every fuzz target (when clang is there) and a short soak
  # through every screen; scripts/fuzz.sh and scripts/soak.sh run them long.
  bash scripts/fuzz.sh 5
  bash scripts/soak.sh 20000 build-asan
else
  ctest --preset "$preset"
fi
