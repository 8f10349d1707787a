#!/bin/bash
# Quick clicks and fast typing, as a touchpad tap, `xdotool click` or
# `xdotool type` send them: every press and its release come among the events
# of one frame. The intro is skipped, the menu's buttons open their screens,
# a game starts, its leave dialog and the game-over screen answer, and a name
# typed in one frame reaches the table letter by letter. The session and the
# game it played replay to the same end.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
WORK=$(mktemp -d /tmp/brixar-quick-input-XXXXXX)
trap "rm -rf \"$WORK\"" EXIT
failures=0
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

play() {  # play NAME ARGS... (a fresh home folder each)
  local name=$1
  shift
  mkdir -p "$WORK/home-$name/.brixar"
  (cd "$BUILD" && HOME=$WORK/home-$name timeout -k 5 240 "$GAME" -w "$@" >"$WORK/$name.out" 2>&1)
  local rc=$?
  [ $rc -eq 0 ] || { fail "$name: exit code $rc"; tail -5 "$WORK/$name.out"; }
}

# Every click and key below goes down and up in the same frame.
cat >"$WORK/quick.txt" <<SCRIPT
0 seed 7
1 mouse 100 120
30 down left
30 up left
31 dump $WORK/skipped.dump
220 mouse 300 300
222 down left
222 up left
226 dump $WORK/options.dump
240 key escape
240 keyup escape
243 dump $WORK/options-escape.dump
250 mouse 300 330
252 down left
252 up left
256 dump $WORK/help.dump
260 down right
260 up right
263 dump $WORK/help-right.dump
270 mouse 300 270
272 down left
272 up left
276 dump $WORK/scores.dump
280 mouse 300 440
282 down left
282 up left
286 dump $WORK/scores-button.dump
290 mouse 300 240
292 down left
292 up left
296 dump $WORK/newgame.dump
# NEW GAME, with a right click and a key in the same frame: the game starts
# without them, live as in its replay
300 mouse 300 160
302 down left
302 up left
302 down right
302 up right
302 key escape
302 keyup escape
304 dump $WORK/game.dump
305 autoplay on
800 autoplay off
802 key escape
802 keyup escape
805 mouse 230 285
806 down left
806 up left
810 key escape
810 keyup escape
812 dump $WORK/over.dump
# "Ann" in one frame, Shift held for the A
815 key left shift
815 key a
815 keyup a
815 keyup left shift
815 key n
815 keyup n
815 key n
815 keyup n
822 dump $WORK/typed.dump
825 key return
825 keyup return
830 dump $WORK/stored.dump
831 shot $WORK/stored.png
832 quit
SCRIPT

play quick --script "$WORK/quick.txt" --save-files --record "$WORK/recording.txt" --dump "$WORK/quick.dump"
expect skipped.dump ScreenState 1
expect_menu_round
expect newgame.dump MenuScreen 1
expect game.dump ScreenState 2
expect game.dump LeftButton 0
expect game.dump RightButton 0
expect over.dump ScreenState 3
expect typed.dump HighScoreRank 1
expect typed.dump NameLength 3
# Stored, the name is offered again: three letters, not "Anonymous".
expect stored.dump HighScoreRank -1
expect stored.dump NameLength 3
expect stored.dump ScreenState 1
# The name as the table draws it: the first row's name field is not empty.
crop() { convert "$WORK/stored.png" -crop "$1" +repage -format '%[fx:maxima.r]' info: 2>/dev/null; }
bright=$(crop 60x12+55+150)
awk -v b="${bright:-0}" 'BEGIN { exit !(b > 0.5) }' || fail "no name drawn in the table's first row ($bright)"

# The recording, run as a script, ends the same way; the game the table kept
# plays back to its score.
play again --script "$WORK/recording.txt" --dump "$WORK/again.dump"
diff -u "$WORK/quick.dump" "$WORK/again.dump" || fail "the recorded session replays differently"
# The only game in the table; its replay is named after its entry.
REPLAY=$(ls "$WORK"/home-quick/.brixar/replays/score-*.replay 2>/dev/null | head -n 1)
if [ -n "$REPLAY" ] && [ -s "$REPLAY" ]; then
  play watch --replay "$REPLAY"
  grep -q "^Replay played to its end: score $(value quick.dump score), level 1\.$" "$WORK/watch.out" ||
    fail "the kept game did not replay to its score: $(grep '^Replay' "$WORK/watch.out")"
else
  fail "the game was not kept"
fi

e2e_report "quick_input: all checks passed" keep
