#!/bin/bash
# Every high score keeps its game. One headless run: the demo pilot plays two
# games (the second one soon after the first, so the clock is moved on for a
# clean start), both enter the table with their replays, the table plays the
# top one back in the game screen (the same game frame for frame, checked
# half-way through against the original) and the second one is left with
# Escape. Then: both replays played from the command line in a fresh folder
# reach their games' exact state; a continued game takes its saved game
# along; a damaged replay is refused and the table still plays the other;
# a cut-short copy is refused on the command line; the committed replay
# still reaches its recorded score under the current rules.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
SOURCE=${BRIXAR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/lib/common.sh"
e2e_work replay
# SHOTS=DIR keeps the screenshots for a look.
SHOTS=${SHOTS:-$WORK}
# The game's own lines of a state summary.
game_lines() { sed -n '/^laserStopX /,/^HintQueue /p' "$1"; }
# The same without the absolute time of the last brick hit, which only agrees
# when a replay can start at its recorded time (not inside a run that is
# already past it).
relative_lines() { game_lines "$1" | grep -v '^lastHitTime '; }

run() {  # run NAME HOME ARGS... (exit code in $rc)
  local name=$1 home=$2
  shift 2
  mkdir -p "$home/.brixar"
  (cd "$BUILD" && HOME=$home SDL_AUDIODRIVER=none timeout -k 5 240 "$GAME" -w "$@" >"$WORK/$name.out" 2>&1)
  rc=$?
}

# Game 1 starts in frame 21, game 2 in frame 956; the table plays its top
# entry from frame 1940 and the second one from frame 3011. A summary at the
# start of frame F shows frame F-1, so start + 501 shows game frame 500.
cat >"$WORK/run.txt" <<SCRIPT
0 seed 7
$(new_game_clicks)
23 autoplay on
522 dump $WORK/game1-500.dump
$(leave_game_at 900)
915 key a
916 keyup a
917 key n
918 keyup n
919 key n
920 keyup n
912 dump $WORK/game1-over.dump
922 key return
923 keyup return
930 dump $WORK/game1.dump
$(click_at 935 300 440)
$(click_at 945 300 245)
955 mouse 300 160
956 down left
957 up left
957 dump $WORK/game2-start.dump
958 autoplay on
1457 dump $WORK/game2-500.dump
$(leave_game_at 1900)
1915 key b
1916 keyup b
1917 key o
1918 keyup o
1919 key b
1920 keyup b
1922 key return
1923 keyup return
1930 dump $WORK/game2.dump
1934 mouse 300 158
1936 shot $SHOTS/table.png
1940 down left
1941 up left
2200 shot $SHOTS/watching.png
2441 dump $WORK/watch-500.dump
3000 shot $SHOTS/watched.png
3001 dump $WORK/watched.dump
3010 mouse 300 178
3011 down left
3012 up left
3090 shot $SHOTS/second.png
3100 key escape
3101 keyup escape
3105 shot $SHOTS/escaped.png
3106 dump $WORK/escaped.dump
3107 quit
SCRIPT

HOME_A=$WORK/a
run session "$HOME_A" --script "$WORK/run.txt" --save-files --record "$WORK/session.rec" --dump "$WORK/session.dump"
[ $rc -eq 0 ] || { fail "the session ended with code $rc"; tail -20 "$WORK/session.out"; }
REPLAYS=$HOME_A/.brixar/replays
# Each replay is named after its entry: score, level (from 1) and a checksum
# of the name. The top entry's and the second's, and nothing else.
score1=$(value "$WORK/game1.dump" score)
score2=$(value "$WORK/game2.dump" score)
if [ "$score1" -gt "$score2" ]; then top_score=$score1 second_score=$score2; else top_score=$score2 second_score=$score1; fi
replay_of() { ls "$REPLAYS"/score-"$1"-level-*.replay 2>/dev/null | head -n 1; }
TOP=$(replay_of "$top_score")
SECOND=$(replay_of "$second_score")
[ -s "$TOP" ] || fail "no replay kept for the top entry ($top_score)"
[ -s "$SECOND" ] || fail "no replay kept for the second entry ($second_score)"
[ "$(ls "$REPLAYS" | wc -l)" -eq 2 ] || fail "replays beside the two entries: $(ls "$REPLAYS")"
grep -q "replay" <(grep "^Couldn't" "$WORK/session.out") && fail "a line about a replay that never existed: $(grep "^Couldn't.*replay" "$WORK/session.out")"
# Game 2 started 45 frames after game 1's last frame: its clock was moved on
# to the clean-start gap of 6 s.
gap=$(( $(value "$WORK/game2-start.dump" Ticks) - $(value "$WORK/game1-over.dump" Ticks) ))
[ "$gap" -eq 6000 ] || fail "the second game started $gap ms after the first ended, not 6000"

# Which game the table's top entry is, by the name the table plays (the
# second name entry starts with the first name, as typing does).
watched=$(sed -n 's/^Playing the replay of \([a-z]*\): .*/\1/p' "$WORK/session.out" | head -n 1)
case $watched in
  ann) original=game1 ;;
  annbob) original=game2 ;;
  *) fail "the table did not play its top entry ('$watched')"; original=game1 ;;
esac
grep -q "^Replay played to its end: score $(value "$WORK/$original.dump" score)," "$WORK/session.out" ||
  fail "the watched replay did not reach its game's score"
# Half-way through, the watched game is where the original was (the clock is
# a later one inside a run, so the absolute time of the last hit differs).
diff -u <(relative_lines "$WORK/$original-500.dump") <(relative_lines "$WORK/watch-500.dump") ||
  fail "the watched game differs from the original at frame 500"
# Back at the table, with the run's own random state and carried state.
for dump in watched escaped; do
  expect "$WORK/$dump.dump" ScreenState 1
  expect "$WORK/$dump.dump" MenuScreen 2
  for name in GameRandomState kamikazeCountdown score level statsLevel TutorialHints AutoUseBonuses; do
    expect "$WORK/$dump.dump" $name "$(value "$WORK/game2.dump" $name)"
  done
done
# Started at the end of frame 3011, left at the start of frame 3100.
grep -q "^Replay left at frame 88 of " "$WORK/session.out" || fail "Escape did not leave the second replay"

# The whole session, recorded, replays alike: the clock moved on where the
# games started and the watching of the table's replays included.
grep -q "^21 skip " "$WORK/session.rec" || fail "the session recording does not move the clock at the first game"
run again "$WORK/again" --script "$WORK/session.rec" --save-files --dump "$WORK/again.dump"
diff -u "$WORK/session.dump" "$WORK/again.dump" || fail "the recorded session ends differently"

# Both replays from the command line, in a folder of their own: the exact
# state their games ended in.
n=0
for file in "$TOP" "$SECOND"; do
  n=$((n + 1))
  run replay$n "$WORK/fresh$n" --replay "$file" --script /dev/null --dump "$WORK/replay$n.dump"
  [ $rc -eq 0 ] || { fail "replay $n ended with code $rc"; tail -5 "$WORK/replay$n.out"; }
  score=$(value "$WORK/replay$n.dump" score)
  for game in game1 game2; do
    [ "$(value "$WORK/$game.dump" score)" = "$score" ] && original=$game
  done
  diff -u <(game_lines "$WORK/$original.dump") <(game_lines "$WORK/replay$n.dump") ||
    fail "replay $n does not end where $original ended"
done

# A continued game: the saved game it started from travels with its replay.
HOME_C=$WORK/c
mkdir -p "$HOME_C/.brixar"
cp "$SOURCE/tests/fixtures/save" "$HOME_C/.brixar/save"
cat >"$WORK/continue.txt" <<SCRIPT
0 seed 2
$(skip_intro)
$(click_at 10 300 245 3)
20 mouse 300 190
21 down left
22 up left
23 autoplay on
$(leave_game_at 500)
520 dump $WORK/continued.dump
521 quit
SCRIPT
run continued "$HOME_C" --script "$WORK/continue.txt" --save-files
[ "$(value "$WORK/continued.dump" customLevels)" = 1 ] || fail "the fixture's saved game was not continued"
run replay-continued "$WORK/fresh-c" --replay "$(ls "$HOME_C"/.brixar/replays/score-*.replay | head -n 1)" --script /dev/null \
  --dump "$WORK/replay-continued.dump"
[ $rc -eq 0 ] || { fail "the continued game's replay ended with code $rc"; tail -5 "$WORK/replay-continued.out"; }
diff -u <(game_lines "$WORK/continued.dump") <(game_lines "$WORK/replay-continued.dump") ||
  fail "the continued game's replay ends elsewhere"

# A damaged replay is refused with a line; the table still plays the other.
cp "$TOP" "$WORK/whole.replay"
printf '\x55' | dd of="$SECOND" bs=1 seek=200 conv=notrunc status=none
cat >"$WORK/damaged.txt" <<SCRIPT
0 seed 1
$(skip_intro)
$(click_at 10 300 270 3)
20 mouse 300 178
21 down left
22 up left
30 shot $SHOTS/refused.png
30 dump $WORK/refused.dump
40 mouse 300 158
41 down left
42 up left
100 dump $WORK/replaying.dump
101 quit
SCRIPT
run damaged "$HOME_A" --script "$WORK/damaged.txt"
grep -q "^Replay '$SECOND' refused: it is damaged\.$" "$WORK/damaged.out" ||
  fail "the damaged replay was not refused"
expect "$WORK/refused.dump" MenuScreen 2
expect "$WORK/refused.dump" ScreenState 1
expect "$WORK/replaying.dump" ScreenState 2

# Cut short, and the command line says so and stops.
head -c 300 "$WORK/whole.replay" >"$WORK/short.replay"
run short "$WORK/fresh-s" --replay "$WORK/short.replay" --script /dev/null
[ $rc -eq 2 ] || fail "a cut-short replay ended with code $rc, not 2"
grep -q "refused: it is cut short\.$" "$WORK/short.out" || fail "the cut-short replay was not refused"

# The committed replay (a second game of its run) still plays to its
# recorded score: a change of the rules that breaks it must bump the rules
# version and record it again (scripts/record-replay.sh).
run committed "$WORK/fresh-f" --replay "$SOURCE/tests/fixtures/replays/second_game.replay" --script /dev/null
[ $rc -eq 0 ] || { fail "the committed replay ended with code $rc"; tail -3 "$WORK/committed.out"; }
grep -q "^Replay played to its end: " "$WORK/committed.out" || fail "the committed replay did not reach its score"

# A watching script's seed and stick stay the viewer's: the replayed game
# takes its randomness and input only from the replay.
printf '0 seed 1\n0 axis 1 32767\n400 seed 99\n' >"$WORK/watcher.txt"
run watcher "$WORK/fresh-w" --replay "$SOURCE/tests/fixtures/replays/second_game.replay" --script "$WORK/watcher.txt"
[ $rc -eq 0 ] || { fail "the committed replay under a seeding script ended with code $rc"; tail -3 "$WORK/watcher.out"; }
grep -q "^Replay played to its end: " "$WORK/watcher.out" || fail "a watching script's seed reached the replayed game"

e2e_report "high-score replays: all good"
