#!/bin/bash
# Both bonus levels played to their end by the demo pilot, each continued
# from a saved game that stands at the first bonus level (fixtures written in
# the saved game's own format: level 5, 12345 points, two spare lives), and a
# new game with the tutorial on, where the first pop-ups open and are closed.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
FIXTURES=${BRIXAR_SOURCE_DIR:-$(dirname "$0")/../..}/tests/e2e/fixtures
. "$(dirname "$0")/lib/common.sh"
e2e_work bonus

# bonus NAME SAVE FRAMES: continue the saved game from the new-game dialog and let the pilot play
bonus() {
  local name=$1 save=$2 frames=$3
  mkdir -p "$WORK/$name/.brixar"
  cp "$FIXTURES/$save" "$WORK/$name/.brixar/save"
  cat >"$WORK/$name.txt" <<SCRIPT
0 seed 4
$(skip_intro)
$(click_at 10 300 245 3)
20 mouse 300 195
21 down left
22 up left
30 dump $WORK/$name-intro.txt
31 autoplay on
600 dump $WORK/$name-play.txt
$frames dump $WORK/$name-end.txt
$((frames + 1)) quit
SCRIPT
  (cd "$BUILD" && HOME=$WORK/$name SDL_AUDIODRIVER=none timeout -k 5 120 "$GAME" --script "$WORK/$name.txt" -w \
    >"$WORK/$name.out" 2>&1) || fail "$name: the run failed"
}

bonus cannon save-cannon-level 8000
bonus wreckage save-wreckage-level 3000

for name in cannon wreckage; do
  expect $name-intro.txt level 4
  expect $name-intro.txt phase 2
  expect $name-intro.txt statsLevel -2
  expect $name-intro.txt score 12345
  expect $name-play.txt phase 0
  expect $name-end.txt level 5
  grep -q "^level 5, is bonus level yes$" "$WORK/$name.out" || fail "$name: the bonus level did not start"
  grep -q "^level 6, is bonus level no$" "$WORK/$name.out" || fail "$name: the bonus level did not end"
  # Bonus levels cost no life, whatever happens on them.
  lives=$(value $name-end.txt lives)
  [ "${lives:-0}" -ge 2 ] || fail "$name: lives went from 2 to $lives"
done
expect cannon-intro.txt levelKind 0
expect cannon-intro.txt brickCount 5
expect cannon-play.txt paddleSize 2
expect wreckage-intro.txt levelKind 1
expect wreckage-intro.txt levelTimer 180
expect wreckage-play.txt paddleSize 0
wreckage=$(value wreckage-play.txt WreckageCount)
[ "${wreckage:-0}" -gt 0 ] || fail "no wreckage drifted in the first ten seconds"
# Destroying all five cannons earns the 3000 points.
score=$(value cannon-end.txt score)
[ "${score:-0}" -ge 15345 ] || fail "cannon level: score $score, without the 3000-point bonus"

# A new game with the tutorial on: the first pop-ups open, the game waits,
# and the pilot closes them with the right button.
cat >"$WORK/hints.txt" <<SCRIPT
0 seed 5
$(new_game_clicks)
23 autoplay on
SCRIPT
for f in $(seq 100 20 2000); do echo "$f dump $WORK/hints-$f.txt" >>"$WORK/hints.txt"; done
echo "2001 quit" >>"$WORK/hints.txt"
mkdir -p "$WORK/hints"
(cd "$BUILD" && HOME=$WORK/hints SDL_AUDIODRIVER=none timeout -k 5 120 "$GAME" --script "$WORK/hints.txt" -w \
  >"$WORK/hints.out" 2>&1) || fail "hints: the run failed"
shown=$(grep -l "^hintShowing 1$" "$WORK"/hints-*.txt 2>/dev/null | wc -l)
closed=$(grep -l "^hintShowing 0$" "$WORK"/hints-*.txt 2>/dev/null | wc -l)
[ "$shown" -gt 0 ] || fail "no tutorial pop-up opened in the first level"
[ "$closed" -gt "$shown" ] || fail "the pop-ups were not closed ($shown frames open, $closed closed)"

e2e_report "bonus levels and hints: all good"
