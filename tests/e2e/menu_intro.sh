#!/bin/bash
# The first screens, driven by a script under the dummy drivers: the intro
# plays and a click skips it; on the top menu only the tip scroller moves;
# the sub-screens go back with Escape and the right button; holding Escape
# from the start skips the intro and a full intro hands over to the menu.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work menu-intro
cd "$BUILD" || exit 1
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# run NAME: plays $WORK/NAME.txt with a fresh home folder.
run() {
  mkdir -p "$WORK/home-$1"
  HOME="$WORK/home-$1" timeout -k 5 120 "$GAME" --script "$WORK/$1.txt" -w >"$WORK/$1.log" 2>&1 ||
    fail "$1: exit code $? ($(tail -n 3 "$WORK/$1.log"))"
}
# differing PNG_A PNG_B [REGION]: the count of pixels that differ.
differing() {
  compare -metric AE "$WORK/$1$3" "$WORK/$2$3" null: 2>&1 >/dev/null | awk '{ print $1 }'
}

# ---------------------------------------------------------------- main run
cat >"$WORK/main.txt" <<'SCRIPT'
# intro: two shots of the animation, then a click skips it
1 mouse 100 120
8 shot intro-a.png
16 shot intro-b.png
20 dump intro.dump
30 down left
31 up left
31 dump skipped.dump
# top menu: the pointer rests on the logo while the scroller runs
200 shot menu-a.png
203 shot menu-b.png
# Escape on the top menu does nothing
210 key escape
211 keyup escape
214 dump top-escape.dump
# options, back with Escape
220 mouse 300 300
222 down left
223 up left
226 dump options.dump
230 shot options.png
240 key escape
243 dump options-escape.dump
242 keyup escape
# help, back with the right button
250 mouse 300 330
252 down left
253 up left
256 dump help.dump
260 down right
261 dump help-right.dump
262 up right
# high scores, back with its own button
270 mouse 300 270
272 down left
273 up left
276 dump scores.dump
280 mouse 300 440
282 down left
283 up left
286 dump scores-button.dump
# the new-game screen starts a game from its NEW GAME button
290 mouse 300 240
292 down left
293 up left
296 dump newgame.dump
298 shot newgame.png
300 mouse 300 160
302 down left
303 dump game.dump
303 up left
310 quit
SCRIPT
sed -i -E 's@ ([a-z-]+\.(png|dump))$@ '"$WORK"'/\1@' "$WORK/main.txt"
run main

expect intro.dump ScreenState 0
expect skipped.dump ScreenState 1
expect skipped.dump MenuPointerShown 1
[ "$(grep -c "Opening 'sinusstring.bin' resource...  done." "$WORK/main.log")" = 1 ] ||
  fail "the scroller font was not read exactly once"

# The emblem turns during the intro.
d=$(differing intro-a.png intro-b.png '[64x64+288+195]')
[ "${d:-0}" -gt 0 ] 2>/dev/null || fail "the intro animation did not change between frames 8 and 16 ($d)"

# Between two menu frames the scroller band changes and nothing else does.
d=$(differing menu-a.png menu-b.png '[640x50+0+410]')
[ "${d:-0}" -gt 100 ] 2>/dev/null || fail "the scroller band (y 410-460) did not move: $d pixels differ"
d=$(differing menu-a.png menu-b.png '[640x410+0+0]')
[ "$d" = 0 ] || fail "the menu above the scroller changed: $d pixels"
d=$(differing menu-a.png menu-b.png '[640x20+0+460]')
[ "$d" = 0 ] || fail "the menu below the scroller changed: $d pixels"

expect top-escape.dump ScreenState 1
expect top-escape.dump MenuScreen 0
expect_menu_round
expect scores-button.dump ScreenState 1
expect newgame.dump MenuScreen 1
expect game.dump ScreenState 2

# ---------------------------------------------------------------- Escape held from the start
cat >"$WORK/held.txt" <<SCRIPT
0 key escape
10 dump $WORK/held.dump
11 keyup escape
12 quit
SCRIPT
run held
expect held.dump ScreenState 1
expect held.dump MenuScreen 0

# ---------------------------------------------------------------- the whole intro
# 175 steps of more than 60 ms: with 16 ms frames a step every fourth frame.
cat >"$WORK/whole.txt" <<SCRIPT
690 dump $WORK/whole-690.dump
710 dump $WORK/whole-710.dump
711 quit
SCRIPT
run whole
expect whole-690.dump ScreenState 0
expect whole-710.dump ScreenState 1

# ---------------------------------------------------------------- the top menu's quit item
cat >"$WORK/quit.txt" <<SCRIPT
0 mouse 300 360
5 down left
6 up left
12 down left
13 up left
40 dump $WORK/quit.dump
SCRIPT
run quit
[ -e "$WORK/quit.dump" ] && fail "the quit item did not end the program"

e2e_report "menu_intro: all checks passed" keep
