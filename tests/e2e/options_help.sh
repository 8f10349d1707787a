#!/bin/bash
# The options screen and the help book in headless scripted runs. The first
# run changes both volumes, the colour depth and OpenGL, applies the video
# change, then pages through the help; the settings file it leaves holds the
# changes, and a second run starts with them. The second run also opens the
# options from a running game's leave dialog, applies a depth there (the
# game's background comes back with everything else) and returns to the
# paused game.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
. "$(dirname "$0")/lib/common.sh"
e2e_work options-help
cd "$BUILD" || exit 1
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$WORK/home"

# run NAME: plays $WORK/NAME.txt, writing the player files into the shared home.
run() {
  sed -i -E 's@ ([a-z0-9-]+\.(png|dump))$@ '"$WORK"'/\1@' "$WORK/$1.txt"
  HOME="$WORK/home" timeout -k 5 120 "$GAME" --script "$WORK/$1.txt" --save-files -w >"$WORK/$1.log" 2>&1 ||
    fail "$1: exit code $? ($(tail -n 3 "$WORK/$1.log"))"
}
# differing PNG_A PNG_B REGION: the count of pixels that differ there.
differing() {
  compare -metric AE "$WORK/$1$3" "$WORK/$2$3" null: 2>&1 >/dev/null | awk '{ print $1 }'
}
# settings_byte OFFSET: one byte of the settings file, in decimal.
settings_byte() { od -An -tu1 -j "$1" -N 1 "$WORK/home/.brixar/config" | tr -d ' '; }

# ---------------------------------------------------------------- first run
# Rows of the options screen sit at y 100 + 50 * row, their arrows at x
# 203 (left) and 360 (right); the buttons below at y 360.
cat >"$WORK/first.txt" <<'SCRIPT'
0 seed 1
3 down left
4 up left
10 mouse 300 298
12 down left
13 up left
18 mouse 320 20
20 shot options.png
20 dump options.dump
# music up twice, effects down once
21 mouse 400 112
22 down left
23 up left
24 down left
25 up left
26 mouse 240 162
27 down left
28 up left
# colour depth: two steps to the left (24, then 16 bits); OpenGL on
29 mouse 240 262
30 down left
31 up left
32 down left
33 up left
34 mouse 240 312
35 down left
36 up left
37 mouse 320 20
40 shot pending.png
40 dump pending.dump
# apply
41 mouse 220 372
42 down left
43 up left
44 mouse 320 20
47 shot applied.png
47 dump applied.dump
# back to the top menu with the confirm button, then the help
48 mouse 300 372
49 down left
50 up left
52 dump left.dump
53 mouse 300 327
54 down left
55 up left
56 mouse 320 20
60 shot help1.png
60 dump help1.dump
# previous on the first page: no button there, nothing happens
61 mouse 200 442
62 down left
63 up left
64 mouse 420 442
66 dump help1-previous.dump
67 down left
68 up left
69 mouse 320 20
72 shot help2.png
73 key right
74 keyup right
77 shot help3.png
78 key right
79 keyup right
82 shot help4.png
83 key right
84 keyup right
90 shot help5.png
91 key right
92 keyup right
95 shot help6.png
95 dump help6.dump
96 key right
97 keyup right
100 dump help6-right.dump
101 key left
102 keyup left
105 dump help5-left.dump
106 mouse 300 442
107 down left
108 up left
111 dump help-confirm.dump
112 quit
SCRIPT
run first

expect options.dump MenuScreen 3
expect options.dump OptionsChanged 0
expect options.dump MusicVolume 3
expect options.dump SoundVolume 4
expect options.dump ScreenBitsPerPixel 32

# Volumes take effect at once, through the mixer.
expect pending.dump MusicVolume 5
expect pending.dump SoundVolume 3
for line in "Music volume 4" "Music volume 5" "Sound volume 3"; do
  grep -qx "$line" "$WORK/first.log" || fail "the log does not show '$line'"
done
# Video choices wait for Apply.
expect pending.dump OptionsChanged 1
expect pending.dump OptionsPendingDepthIndex 2
expect pending.dump OptionsPendingOpenGL 1
expect pending.dump DepthIndex 0
expect pending.dump UseOpenGL 0
expect pending.dump ScreenBitsPerPixel 32
# The apply and back buttons and the "Apply settings" line appear.
d=$(differing options.png pending.png '[300x60+180+335]')
[ "${d:-0}" -gt 100 ] 2>/dev/null || fail "no apply/back buttons after a video change ($d pixels differ)"

# Applied: a new video mode (no OpenGL under the dummy driver, so software at 16 bits).
expect applied.dump MenuScreen 3
expect applied.dump DepthIndex 2
expect applied.dump UseOpenGL 1
expect applied.dump ScreenBitsPerPixel 16
expect applied.dump OptionsChanged 0
grep -q "Video mode 640 x 480 x 16 bpx created." "$WORK/first.log" || fail "no 16-bit mode in the log"
[ "$(grep -c "Opening 'mainmenubg2.jpg' resource... *done." "$WORK/first.log")" = 2 ] ||
  fail "the images were not loaded again by Apply"
d=$(differing options.png applied.png '[640x330+0+0]')
[ "${d:-0}" -gt 0 ] 2>/dev/null || fail "the values shown did not change"
expect left.dump MenuScreen 0
expect left.dump ScreenState 1

# The help opens on its first page; the first page has no previous button.
expect help1.dump MenuScreen 4
expect help1.dump HelpPage 0
expect help1-previous.dump HelpPage 0
expect help1-previous.dump MenuScreen 4
expect help6.dump HelpPage 5
expect help6-right.dump HelpPage 5
expect help5-left.dump HelpPage 4
expect help-confirm.dump MenuScreen 0
expect help-confirm.dump HelpPage 4
# Every page looks different from the one before it.
for i in 1 2 3 4 5; do
  d=$(differing "help$i.png" "help$((i + 1)).png" '[640x420+0+0]')
  [ "${d:-0}" -gt 1000 ] 2>/dev/null || fail "help pages $i and $((i + 1)) look alike ($d pixels differ)"
done
# The page counter sits bottom right, beside the buttons, on every page.
d=$(differing help1.png help6.png '[80x20+528+433]')
[ "${d:-0}" -gt 0 ] 2>/dev/null || fail "the page counter did not change between pages 1 and 6"

# The settings file the run left behind: music 5, effects 3, OpenGL on, depth index 2.
[ "$(stat -c %s "$WORK/home/.brixar/config" 2>/dev/null)" = 17 ] || fail "no 17-byte settings file"
[ "$(settings_byte 0)" = 5 ] || fail "settings file: music volume $(settings_byte 0), expected 5"
[ "$(settings_byte 4)" = 3 ] || fail "settings file: effects volume $(settings_byte 4), expected 3"
[ "$(settings_byte 9)" = 1 ] || fail "settings file: OpenGL $(settings_byte 9), expected 1"
[ "$(settings_byte 10)" = 2 ] || fail "settings file: depth index $(settings_byte 10), expected 2"

# ---------------------------------------------------------------- second run
# The same home: the changes are there from the start. Then a new game, its
# leave dialog, the options from there, a depth applied and back to the game.
cat >"$WORK/second.txt" <<'SCRIPT'
0 seed 2
3 down left
4 up left
10 mouse 300 298
12 down left
13 up left
18 mouse 320 20
20 shot second-options.png
20 dump second-options.dump
21 key escape
22 keyup escape
25 mouse 300 240
26 down left
27 up left
30 mouse 300 165
31 down left
32 up left
40 key escape
41 keyup escape
45 key escape
46 keyup escape
50 dump leave.dump
51 mouse 300 320
52 down left
53 up left
56 dump game-options.dump
# depth back up to 32 bits, OpenGL off, apply
57 mouse 400 262
58 down left
59 up left
60 down left
61 up left
62 mouse 400 312
63 down left
64 up left
65 mouse 220 372
66 down left
67 up left
69 mouse 320 20
72 shot game-options.png
72 dump game-applied.dump
73 mouse 300 372
74 down left
75 up left
80 shot paused.png
80 dump paused.dump
81 quit
SCRIPT
run second

expect second-options.dump MusicVolume 5
expect second-options.dump SoundVolume 3
expect second-options.dump DepthIndex 2
expect second-options.dump UseOpenGL 1
expect second-options.dump ScreenBitsPerPixel 16
expect second-options.dump OptionsPendingDepthIndex 2
expect second-options.dump OptionsPendingOpenGL 1
expect second-options.dump OptionsChanged 0
expect leave.dump ScreenState 2
expect leave.dump phase 4
expect game-options.dump ScreenState 1
expect game-options.dump MenuScreen 3
expect game-applied.dump DepthIndex 0
expect game-applied.dump UseOpenGL 0
expect game-applied.dump ScreenBitsPerPixel 32
expect game-applied.dump MenuScreen 3
# The level's picture is loaded again by the reset, not only the shared images.
bg=$(grep -c "Opening 'gamebg[0-9].jpg' resource... *done." "$WORK/second.log")
[ "$bg" = 2 ] || fail "the game background was loaded $bg times, expected 2 (start and reset)"
expect paused.dump ScreenState 2
expect paused.dump phase 1
expect paused.dump MenuScreen 0

e2e_report "options_help: all checks passed" keep
