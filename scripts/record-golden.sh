#!/usr/bin/env bash
# Re-records the golden replays after a deliberate change of the rules:
#
#   bash scripts/record-golden.sh [BUILD_DIR] [NAME...]
#
# Each tests/golden/scenarios/NAME.txt is a script (menu clicks, `autoplay on`
# for the demo pilot, or scripted play) run headless with --record; the
# recording becomes tests/golden/NAME.rec and the state summary it ends in
# tests/golden/NAME.dump. The runs have no sound device, so no mixer channel
# number (which depends on how fast a run goes) gets into a summary. A folder tests/golden/scenarios/NAME.home/, when
# there is one, is copied into the run's ~/.brixar/ first (settings, custom
# levels, a saved game). The test e2e.golden_replays replays every recording
# and compares the whole summary.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${1:-build}" && pwd)
shift || true
GOLDEN=$PWD/tests/golden
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$GOLDEN"/scenarios/*.txt; do names+=("$(basename "$f" .txt)"); done
fi
for name in "${names[@]}"; do
  home=$(mktemp -d /tmp/brixar-golden-XXXXXX)
  mkdir -p "$home/.brixar"
  [ -d "$GOLDEN/scenarios/$name.home" ] && cp "$GOLDEN/scenarios/$name.home/"* "$home/.brixar/"
  (cd "$BUILD" && HOME=$home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none \
    timeout -k 5 600 ./brixar --script "$GOLDEN/scenarios/$name.txt" -w \
    --record "$GOLDEN/$name.rec" --dump "$GOLDEN/$name.dump" >"$home/out.txt" 2>&1) ||
    { echo "$name: the run failed"; tail -20 "$home/out.txt"; rm -rf "$home"; exit 1; }
  echo "$name: $(grep -E '^(level|score|lives|bricksLeft|bricksDestroyed|ballsLost|phase) ' "$GOLDEN/$name.dump" | tr '\n' ' ')"
  rm -rf "$home"
done
