#!/bin/bash
# While a name is typed for the high-score table, the keys of its keyboard
# type only: "-", "=", "f", Shift+Q and Shift+X go into the name and change no
# volume, show no frames counter and end nothing; Shift+Return stores the name
# and leaves the window alone. F4 with Alt still quits in the middle of a name.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work name-keys
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# A short game that scores a few points and is left through the leave
# dialog; the game-over screen is closed at frame 410 and the table asks
# for a name from frame 412 on. Then TYPING (the lines given) follows.
game_then() {  # game_then NAME TYPING...
  local name=$1
  shift
  {
    cat <<SCRIPT
0 seed 7
$(new_game_clicks)
35 down right
36 up right
40 down left
41 up left
400 dump $WORK/$name-play.dump
402 key escape
403 keyup escape
405 mouse 230 285
406 down left
407 up left
410 key escape
411 keyup escape
SCRIPT
    printf '%s\n' "$@"
  } >"$WORK/$name.txt"
  mkdir -p "$WORK/$name/.brixar"
  (cd "$BUILD" && HOME=$WORK/$name timeout -k 5 60 "$GAME" --script "$WORK/$name.txt" -w --save-files \
    --dump "$WORK/$name-end.dump" >"$WORK/$name.log" 2>&1) || fail "$name: exit code $?"
}

game_then typed \
  "415 key a" "416 keyup a" "417 key f" "418 keyup f" "419 key -" "420 keyup -" \
  "421 key =" "422 keyup =" "423 key shift+q" "424 keyup shift+q" \
  "426 key shift+x" "427 keyup shift+x" "430 dump $WORK/typed.dump" \
  "431 key shift+return" "432 keyup shift+return" "436 dump $WORK/stored.dump" "440 quit"

expect typed-play.dump phase 0
score=$(value typed-play.dump score)
[ "${score:-0}" -gt 0 ] 2>/dev/null || fail "the game scored '$score': no entry for the table"
expect typed.dump HighScoreRank 1
expect typed.dump NameLength 6
for dump in typed.dump stored.dump; do
  expect $dump ScreenState 1
  expect $dump SoundVolume 4
  expect $dump MusicVolume 3
  expect $dump ShowFps 0
  expect $dump Fullscreen 0
done
expect stored.dump HighScoreRank -1
expect typed-end.dump Frame 440
# "-" then "=" would end on the same volume: the log shows every change (the
# start-up sets it once).
changes=$(grep -c "^Sound volume" "$WORK/typed.log")
[ "$changes" = 1 ] || fail "the effects volume was set $changes times: $(grep "^Sound volume" "$WORK/typed.log" | tr '\n' ' ')"

# The name as stored in the table: the run's files hold it scrambled with a
# key that depends only on the byte's place and repeats every 256 bytes; in
# a fresh table the third entry (bytes 216-323) is all zeros, so its bytes
# from 256 on are the key the name's first bytes were scrambled with.
scores=$WORK/typed/.brixar/scores
name=""
for i in 0 1 2 3 4 5 6; do
  a=$(od -An -tu1 -j $i -N 1 "$scores" | tr -d ' ')
  k=$(od -An -tu1 -j $((256 + i)) -N 1 "$scores" | tr -d ' ')
  c=$(((${a:-0} ^ ${k:-0})))
  [ $c -eq 0 ] && break
  name+=$(printf "\\$(printf %03o $c)")
done
[ "$name" = "af-=QX" ] || fail "the table holds the name '$name', expected 'af-=QX'"

# Alt+F4 ends the run while the name is being typed.
game_then quit "415 key a" "416 keyup a" "420 key alt+f4" "421 keyup alt+f4" "430 dump $WORK/late.dump"
expect quit-end.dump Frame 420
[ -e "$WORK/late.dump" ] && fail "the run went on after Alt+F4"

e2e_report "name entry keys: all good"
