#!/bin/bash
# The help book's monster page shows every monster, but a game that follows
# has no hint waiting for them: its intro opens with an empty hint queue.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work help-hints
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The help from the top menu, paged through to its end with the right arrow
# key, left with its confirm button; then a new game with the hints on.
cat >"$WORK/run.txt" <<SCRIPT
0 seed 3
$(skip_intro)
$(click_at 10 300 327 2)
16 key right
17 keyup right
20 key right
21 keyup right
24 key right
25 keyup right
28 key right
29 keyup right
32 dump $WORK/monsters.dump
33 key right
34 keyup right
38 dump $WORK/help-end.dump
40 mouse 300 442
41 down left
42 up left
50 mouse 300 245
53 down left
54 up left
60 mouse 300 160
61 down left
62 up left
70 dump $WORK/intro.dump
71 quit
SCRIPT
mkdir -p "$WORK/home/.brixar"
(cd "$BUILD" && HOME=$WORK/home timeout -k 5 60 "$GAME" --script "$WORK/run.txt" -w >"$WORK/run.log" 2>&1) ||
  fail "exit code $?"

expect monsters.dump HelpPage 4
expect monsters.dump MonsterCount 10
expect help-end.dump HelpPage 5
expect intro.dump ScreenState 2
expect intro.dump phase 2
expect intro.dump TutorialHints 1
expect intro.dump HintQueue 0

e2e_report "help page hints: all good"
