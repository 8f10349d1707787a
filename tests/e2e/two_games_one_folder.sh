#!/bin/bash
# Two games running at once on one player folder. Game B is held at a point
# of its run (it writes a state summary into a pipe, which blocks until the
# test reads it) while game A plays a whole session on the same folder; then
# B goes on. In every order both games' high scores are kept, each with its
# own replay, and a third run watches both from the table. In the editor,
# levels that A saved while B's editor was open are not written over by B's
# first leave (B says so on the screen), only by its second.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
WORK=$(mktemp -d /tmp/brixar-twogames-XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$WORK"' EXIT
# SHOTS=DIR keeps the screenshots for a look.
SHOTS=${SHOTS:-$WORK}
failures=0
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

game() {  # game HOME LOG SCRIPT
  (cd "$BUILD" && HOME=$1 timeout -k 5 120 "$GAME" -w --script "$3" --save-files >"$2" 2>&1)
}
# Waits until the held game reaches the pipe, and lets it go on.
release() { timeout 60 cat "$1" >/dev/null || fail "the held game never reached $(basename "$1")"; }

# A game from the menu: the demo pilot plays, the game is left with the
# leave dialog's OK, the game-over screen with Escape, and the name typed.
play() {  # play SEED NAME [HOLD_BEFORE_NAME_PIPE_1 PIPE_2]
  cat <<SCRIPT
0 seed $1
$(new_game_clicks)
23 autoplay on
$(leave_game_at 600)
SCRIPT
  if [ $# -gt 2 ]; then
    echo "613 dump $3"
    echo "614 dump $4"
  fi
  local frame=615
  for ((i = 0; i < ${#2}; i++)); do
    echo "$frame key ${2:i:1}"
    echo "$((frame + 1)) keyup ${2:i:1}"
    frame=$((frame + 2))
  done
  echo "$frame key return"
  echo "$((frame + 1)) keyup return"
  echo "$((frame + 5)) dump $WORK/\$NAME.dump"
  echo "$((frame + 6)) quit"
}

# Watches the table's first two entries: their names and how they ended.
cat >"$WORK/watch.txt" <<SCRIPT
0 seed 1
$(skip_intro)
$(click_at 10 300 270 3)
20 mouse 300 158
21 down left
22 up left
900 mouse 300 178
901 down left
902 up left
1800 quit
SCRIPT

scenario() {  # scenario NAME HOLD_AT_START(1)|HOLD_AT_NAME(0)
  local name=$1 early=$2 home=$WORK/$1 before=$failures
  mkdir -p "$home/.brixar"
  mkfifo "$WORK/$name-1" "$WORK/$name-2"
  if [ "$early" = 1 ]; then
    # B has read the table at start-up and is held before its game.
    play 11 bob | sed "s|\\\$NAME|$name-b|" >"$WORK/$name-b.txt"
    sed -i "1a 5 dump $WORK/$name-1\n6 dump $WORK/$name-2" "$WORK/$name-b.txt"
  else
    # B's score has entered the table and B is held in the name entry.
    play 11 bob "$WORK/$name-1" "$WORK/$name-2" | sed "s|\\\$NAME|$name-b|" >"$WORK/$name-b.txt"
  fi
  play 12 ann | sed "s|\\\$NAME|$name-a|" >"$WORK/$name-a.txt"
  game "$home" "$WORK/$name-b.log" "$WORK/$name-b.txt" &
  local held=$!
  release "$WORK/$name-1"
  game "$home" "$WORK/$name-a.log" "$WORK/$name-a.txt" || fail "$name: game A ended with $?"
  release "$WORK/$name-2"
  wait $held || fail "$name: game B ended with $?"

  local a b
  a=$(awk '$1 == "score" { print $2 }' "$WORK/$name-a.dump")
  b=$(awk '$1 == "score" { print $2 }' "$WORK/$name-b.dump")
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" != "$b" ] && [ "$a" -gt 0 ] && [ "$b" -gt 0 ] ||
    { fail "$name: the games did not end with two different scores ('$a', '$b')"; return; }
  local replays=$home/.brixar/replays
  [ "$(ls "$replays" | wc -l)" -eq 2 ] || fail "$name: replays kept: $(ls "$replays" | tr '\n' ' ')"
  ls "$replays"/score-"$a"-level-*.replay >/dev/null 2>&1 || fail "$name: no replay of A's score $a"
  ls "$replays"/score-"$b"-level-*.replay >/dev/null 2>&1 || fail "$name: no replay of B's score $b"

  # The table holds both, named, and plays each one's own game to its end.
  game "$home" "$WORK/$name-watch.log" "$WORK/watch.txt" || fail "$name: the watching run ended with $?"
  for who in ann bob; do
    grep -q "^Playing the replay of $who: " "$WORK/$name-watch.log" || fail "$name: the table has no entry of $who"
  done
  [ "$(grep -c '^Replay played to its end: ' "$WORK/$name-watch.log")" -eq 2 ] ||
    fail "$name: the two replays did not both play to their ends: $(grep '^Replay' "$WORK/$name-watch.log")"
  [ $failures -eq $before ] && echo "$name: A scored $a, B scored $b; both kept"
}

scenario held-at-start 1
scenario held-at-name 0

# The editor: B opens it and is held; A paints a level and saves; B's first
# leave keeps A's levels and says so, its second writes B's.
home=$WORK/editor
mkdir -p "$home/.brixar"
mkfifo "$WORK/ed-1" "$WORK/ed-2" "$WORK/ed-3" "$WORK/ed-4"
editor() {  # editor PAINT_X PAINT_Y [PIPES...]
  cat <<SCRIPT
0 seed 3
$(skip_intro)
$(click_at 10 300 245 2)
20 mouse 300 252
22 down left
23 up left
SCRIPT
  [ $# -gt 2 ] && printf '25 dump %s\n26 dump %s\n' "$3" "$4"
  cat <<SCRIPT
30 mouse $1 $2
32 down left
35 up left
40 key escape
42 keyup escape
SCRIPT
  [ $# -gt 2 ] && printf '44 dump %s\n45 dump %s\n50 shot %s\n' "$5" "$6" "$SHOTS/editor-changed.png"
  cat <<SCRIPT
52 dump $WORK/editor-$1.dump
60 key escape
62 keyup escape
70 dump $WORK/editor-left-$1.dump
71 quit
SCRIPT
}
editor 200 300 "$WORK/ed-1" "$WORK/ed-2" "$WORK/ed-3" "$WORK/ed-4" >"$WORK/ed-b.txt"
editor 120 200 >"$WORK/ed-a.txt"
game "$home" "$WORK/ed-b.log" "$WORK/ed-b.txt" &
held=$!
release "$WORK/ed-1"
game "$home" "$WORK/ed-a.log" "$WORK/ed-a.txt" || fail "editor: game A ended with $?"
levels_a=$(md5sum <"$home/.brixar/customlevels")
release "$WORK/ed-2"
release "$WORK/ed-3"
[ "$(md5sum <"$home/.brixar/customlevels")" = "$levels_a" ] || fail "editor: B's first leave wrote over A's levels"
release "$WORK/ed-4"
wait $held || fail "editor: game B ended with $?"
grep -q "^Custom levels: not saved, another game changed the file since the editor read it\.$" "$WORK/ed-b.log" ||
  fail "editor: B did not notice A's levels"
grep -q "^Custom levels: 1 saved over the levels another game had saved\.$" "$WORK/ed-b.log" ||
  fail "editor: B's second leave did not save"
[ "$(awk '$1 == "ScreenState" { print $2 }' "$WORK/editor-200.dump")" = 4 ] || fail "editor: B's first leave left the editor"
[ "$(awk '$1 == "ScreenState" { print $2 }' "$WORK/editor-left-200.dump")" = 1 ] || fail "editor: B's second leave did not leave"
[ "$(md5sum <"$home/.brixar/customlevels")" != "$levels_a" ] || fail "editor: B's levels were not saved"

e2e_report "two games on one folder: all good"
