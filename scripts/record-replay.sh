#!/usr/bin/env bash
# Records the committed replay again, after a change of the rules that bumped
# ReplayRulesVersion (src/replay/ReplayFile.h):
#
#   bash scripts/record-replay.sh [BUILD_DIR]
#
# The demo pilot plays two games in one headless run and both enter the
# table; the second game's replay (its run's carried state is not the start
# of a run) becomes tests/fixtures/replays/second_game.replay. It is then
# played back once to check that it reaches its recorded score.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(cd "${1:-build}" && pwd)
OUT=$PWD/tests/fixtures/replays/second_game.replay
WORK=$(mktemp -d /tmp/brixar-record-replay-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
# The menu clicks that start a game, as the end-to-end runs make them.
. tests/e2e/lib/common.sh
mkdir -p "$WORK/home/.brixar" "$WORK/fresh" "$(dirname "$OUT")"

name_keys() {  # name_keys FRAME WORD [ERASE]: the script lines that rub out ERASE characters, type WORD and Return
  local frame=$1 word=$2 erase=${3:-0} i
  for ((i = 0; i < erase; i++)); do
    echo "$frame key backspace"
    echo "$((frame + 1)) keyup backspace"
    frame=$((frame + 2))
  done
  for ((i = 0; i < ${#word}; i++)); do
    echo "$((frame + 2 * i)) key ${word:i:1}"
    echo "$((frame + 2 * i + 1)) keyup ${word:i:1}"
  done
  echo "$((frame + 2 * ${#word})) key return"
  echo "$((frame + 2 * ${#word} + 1)) keyup return"
}

{
  cat <<SCRIPT
0 seed 11
$(new_game_clicks)
23 autoplay on
$(leave_game_at 1200)
SCRIPT
  name_keys 1215 first
  cat <<SCRIPT
1240 mouse 300 440
1241 down left
1242 up left
1250 mouse 300 245
1251 down left
1252 up left
1260 mouse 300 160
1261 down left
1262 up left
1263 autoplay on
$(leave_game_at 2500)
SCRIPT
  # The name entry offers the name typed last.
  name_keys 2515 second 5
  echo "2540 quit"
} >"$WORK/run.txt"

(cd "$BUILD" && HOME=$WORK/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none \
  timeout -k 5 300 ./brixar --script "$WORK/run.txt" -w --save-files >"$WORK/out.txt" 2>&1) ||
  { echo "the recording run failed"; tail -20 "$WORK/out.txt"; exit 1; }
replay=$(grep -l -a "second" "$WORK/home/.brixar/replays/"*.replay | head -n 1)
[ -n "$replay" ] || { echo "the second game has no replay"; exit 1; }
cp "$replay" "$OUT"
(cd "$BUILD" && HOME=$WORK/fresh SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none \
  timeout -k 5 300 ./brixar --replay "$OUT" --script /dev/null -w >"$WORK/check.txt" 2>&1) ||
  { echo "the new replay does not play to its end"; tail -5 "$WORK/check.txt"; exit 1; }
grep "^Replay played to its end" "$WORK/check.txt"
echo "recorded $OUT"
