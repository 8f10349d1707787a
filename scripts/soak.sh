#!/usr/bin/env bash
# A long seeded wander through every screen of the game with random input,
# meant for the sanitized build: run after run of the real program on the
# same player folder, each from the intro to a window close, with the menus
# and their sub-screens, games played by the demo pilot and by random input,
# pauses, the leave dialog, game over and name entry, the editor with random
# edits and saves, custom-levels games, continues, full-screen switches and
# focus losses. Afterwards every run must have ended cleanly with no
# sanitizer report or leak, every screen must have been seen, and the
# player's files must be whole and readable by the game.
#
#   bash scripts/soak.sh [FRAMES] [BUILD_DIR] [SEED]
#
# FRAMES defaults to 100000, BUILD_DIR to build-asan (bash scripts/test.sh
# asan builds it), SEED to 1. Each run is about 4000 frames.
set -u
cd "$(dirname "$0")/.."
FRAMES=${1:-100000}
BUILD=$(cd "${2:-build-asan}" 2>/dev/null && pwd) || { echo "soak: no build folder '${2:-build-asan}'" >&2; exit 2; }
SEED=${3:-1}
GAME="$BUILD/brixar"
[ -x "$GAME" ] || { echo "soak: no game at $GAME" >&2; exit 2; }
[ -f "$BUILD/res/brixar.pak" ] || { echo "soak: no pack at $BUILD/res/brixar.pak" >&2; exit 2; }
PER_RUN=4000

# The sanitizers' settings of the sanitized test command, unless given.
export ASAN_OPTIONS=${ASAN_OPTIONS:-fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

WORK=$(mktemp -d /tmp/brixar-soak-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/dumps"
failures=0
fail() { echo "soak: FAIL: $*"; failures=$((failures + 1)); }

# ------------------------------------------------------------------ the script of one run
# The generator knows where the buttons are and which keys each screen
# takes, but not where the random input has led: every activity starts
# with a way back to the top menu that works from any screen, and what was
# really seen is read from the state summaries dumped every 25 frames.
generate() {  # generate SEED FRAMES DUMP_PREFIX
  awk -v seed="$1" -v frames="$2" -v dumps="$3" '
  function out(text) { print f, text }
  function wait(n) { f += n; dumpTo(f) }
  function dumpTo(limit) {
    while (nextDump <= limit) { print nextDump, "dump", dumps nextDump ".txt"; nextDump += 25 }
  }
  function rnd(n) { return int(rand() * n) }
  function move(x, y) { out("mouse " x " " y); wait(2) }
  function click(x, y) { move(x, y); out("down left"); wait(2 + rnd(3)); out("up left"); wait(3) }
  function rclick() { out("down right"); wait(2); out("up right"); wait(3) }
  function key(name) { gsub("_", " ", name); out("key " name); wait(2 + rnd(2)); out("keyup " name); wait(2) }
  function noise(n,   i, r) {
    for (i = 0; i < n; i++) {
      r = rnd(100)
      if (r < 45) { out("rel " (rnd(81) - 40) " " (rnd(81) - 40)); wait(1 + rnd(3)) }
      else if (r < 55) { out("mouse " rnd(640) " " rnd(480)); wait(1 + rnd(4)) }
      else if (r < 70) click(rnd(640), rnd(480))
      else if (r < 75) rclick()
      else if (r < 80) { out("down " (rnd(2) ? "wheelup" : "wheeldown")); wait(2) }
      else if (r < 85) key(keys[1 + rnd(nkeys)])
      else if (r < 88) { out("joydown " rnd(5)); wait(2); out("joyup " rnd(5)); wait(2) }
      else if (r < 90) { out("axis " rnd(2) " " (rnd(65536) - 32768)); wait(3); out("axis 0 0"); out("axis 1 0"); wait(1) }
      else wait(1 + rnd(10))
    }
  }
  # Back to the top menu from anywhere: the pilot stops, the game is left
  # through its dialog (or its intro closed first), the game-over screen
  # and the name entry are dismissed, a menu screen steps back.
  function home(   i) {
    out("autoplay off")
    for (i = 0; i < 3; i++) {
      key("escape"); wait(6)
      click(240, 282); wait(8)
      rclick(); wait(6)
      key("escape"); wait(6)
      rclick(); wait(6)
    }
  }
  function top(item) { click(300, 245 + 29 * item); wait(4) }
  function dialog(button) { top(0); click(300, 165 + 29 * button); wait(4) }
  function play(n,   end, r) {
    end = f + n
    while (f < end) {
      r = rnd(100)
      if (r < 6) { key("p"); wait(10 + rnd(60)); key("p") }
      else if (r < 10) { out("active 0 2"); wait(5 + rnd(30)); out("active 1 2"); wait(3); rclick() }
      else if (r < 13) { key("shift+return"); wait(10) }
      else if (r < 18) { key("escape"); wait(10 + rnd(40)); click(360, 282) }
      else if (r < 20) { key("escape"); wait(8); click(240, 321); wait(20); noise(5); rclick() }
      else if (r < 25) { rclick(); wait(5) }
      else wait(20 + rnd(120))
    }
  }
  function gameByPilot(n) { out("autoplay on"); play(n); home() }
  function gameByHand(n,   end) {
    end = f + n
    rclick(); wait(4)
    while (f < end) { noise(10); if (rnd(4) == 0) click(590, 100 + rnd(340)) }
    home()
  }
  function finishGame(   i) {
    # The pilot plays on until the game is lost, then a name is typed.
    out("autoplay on"); wait(1500 + rnd(1500)); out("autoplay off")
    for (i = 0; i < 3 + rnd(8); i++) key(letters[1 + rnd(26)])
    key("backspace"); key("return"); wait(10)
    home()
  }
  function editor(   i, n, r) {
    dialog(3)
    n = 30 + rnd(60)
    for (i = 0; i < n; i++) {
      r = rnd(100)
      if (r < 40) { move(50 + rnd(260), 100 + rnd(330)); out("down " (rnd(3) ? "left" : "right")); wait(1); out("rel " (rnd(41) - 20) " " (rnd(41) - 20)); wait(2); out("up left"); out("up right"); wait(2) }
      else if (r < 50) { key("tab"); click(220 + rnd(200), 105 + rnd(270)) }
      else if (r < 65) key(editKeys[1 + rnd(nEditKeys)])
      else if (r < 70) key("ctrl+delete")
      else if (r < 75) key("ctrl+insert")
      else if (r < 82) click(345, 420)
      else if (r < 89) click(415, 420)
      else noise(3)
    }
    if (rnd(2)) key("escape"); else click(520, 420)
    wait(10)
    home()
  }
  function menus(   i, r) {
    r = rnd(6)
    if (r == 0) { top(1); wait(30 + rnd(100)); noise(5); click(300, 440) }
    else if (r == 1) {
      top(2)
      for (i = 0; i < 6; i++) { click(rnd(2) ? 400 : 240, 112 + 50 * rnd(5)); wait(3) }
      if (rnd(2)) click(220, 372); else rclick()
      wait(30)
    } else if (r == 2) {
      top(3)
      for (i = 0; i < 8; i++) { click(rnd(4) ? 410 : 190, 440); wait(10 + rnd(30)) }
      click(300, 440)
    } else if (r == 3) {
      top(0)
      for (i = 0; i < 4; i++) { click(rnd(2) ? 210 : 367, rnd(2) ? 385 : 435); wait(5) }
      wait(20); click(300, 281)
    } else if (r == 4) { key("shift+return"); wait(20); out("active 0 2"); wait(40); out("active 1 2"); wait(10) }
    else { noise(30) }
    home()
  }
  # Every run first visits each screen once, long enough for the summaries
  # every 25 frames to see it; the random wander follows.
  function tour(   i) {
    wait(30)
    top(1); wait(30); click(300, 440); wait(30)
    top(2); wait(30)
    for (i = 0; i < 3; i++) click(rnd(2) ? 400 : 240, 112 + 50 * rnd(5))
    click(220, 372); wait(40); rclick(); wait(10)
    top(3); wait(30)
    for (i = 0; i < 5; i++) { click(410, 440); wait(30) }
    click(300, 440); wait(10)
    key("shift+return"); wait(30); key("shift+return"); wait(30)
    out("active 0 2"); wait(40); out("active 1 2"); wait(10)
    top(0); wait(30); click(300, 165); wait(30)
    rclick(); out("autoplay on"); wait(300)
    key("p"); wait(30); key("p"); wait(10)
    # Losing the focus pauses the game; it waits, paused, once the focus is back.
    out("active 0 2"); wait(20); out("active 1 2"); wait(40); key("p"); wait(10)
    out("autoplay off"); key("escape"); wait(30); click(360, 282); wait(10)
    out("autoplay on"); wait(200); out("autoplay off")
    key("escape"); wait(30); click(240, 282); wait(40)
    rclick(); wait(30)
    for (i = 0; i < 5; i++) key(letters[1 + rnd(26)])
    key("return"); wait(30)
    home()
    editor()
    # A first custom level of one very strong brick, which need not go: the
    # custom game wins it at once and saves at the start of its second level,
    # so there is always a game to continue.
    dialog(3)
    for (i = 0; i < 40; i++) key("page_up")
    key("ctrl+insert"); key("tab"); click(225, 350); click(60, 110); wait(10)
    key("escape"); wait(10); home()
    dialog(2); wait(30); rclick(); out("autoplay on"); wait(300); home()
    dialog(1); wait(40); out("autoplay on"); wait(300); home()
  }
  BEGIN {
    srand(seed)
    nkeys = split("p escape return space tab f - = shift+- shift+= up down left right page_up page_down delete backspace a z 1 shift+return", keys, " ")
    nEditKeys = split("up down left right page_up page_down delete tab", editKeys, " ")
    split("a b c d e f g h i j k l m n o p q r s t u v w x y z", letters, " ")
    f = 0; nextDump = 0
    print 0, "seed", seed
    # The intro, watched for a while, then clicked away.
    wait(20 + rnd(150)); out("down left"); wait(2); out("up left"); wait(10)
    tour()
    while (f < frames) {
      r = rnd(100)
      if (r < 26) menus()
      else if (r < 42) { dialog(0); gameByPilot(600 + rnd(1500)) }
      else if (r < 50) { dialog(0); gameByHand(300 + rnd(900)) }
      else if (r < 58) { dialog(1); gameByPilot(400 + rnd(1000)) }
      else if (r < 66) { dialog(2); gameByPilot(400 + rnd(1000)) }
      else if (r < 82) editor()
      else { dialog(rnd(3)); finishGame() }
    }
    wait(5)
    out("quit")
  }'
}

# ------------------------------------------------------------------ the runs
runs=$(((FRAMES + PER_RUN - 1) / PER_RUN))
total_frames=0
reports=0
start=$(date +%s)
cd "$BUILD"
for ((r = 1; r <= runs; r++)); do
  generate "$((SEED * 1000 + r))" "$PER_RUN" "$WORK/dumps/$r-" >"$WORK/run.txt"
  rm -f "$WORK/end.txt"
  HOME="$WORK/home" timeout -k 5 1800 "$GAME" --script "$WORK/run.txt" --save-files -w \
    --dump "$WORK/end.txt" >"$WORK/run.log" 2>&1
  rc=$?
  frame=$(awk '$1 == "Frame" { print $2 }' "$WORK/end.txt" 2>/dev/null)
  total_frames=$((total_frames + ${frame:-0}))
  found=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$WORK/run.log")
  reports=$((reports + found))
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    fail "run $r (seed $((SEED * 1000 + r))): exit code $rc, $found sanitizer reports"
    cp "$WORK/run.txt" "/tmp/brixar-soak-failed-$r.txt"
    grep -m 5 -A 12 -E "ERROR:|runtime error:" "$WORK/run.log" | head -40
    echo "  its script is kept as /tmp/brixar-soak-failed-$r.txt"
  fi
  # What each dump shows, as one name per screen.
  for d in "$WORK/dumps/$r-"*.txt; do
    [ -f "$d" ] || continue
    awk '{ v[$1] = $2 }
      END {
        s = v["ScreenState"]; m = v["MenuScreen"]
        if (v["AppActive"] == "0") print "focus lost"
        print (v["Fullscreen"] == "1" ? "full screen" : "window")
        if (s == 0) print "intro"
        else if (s == 1) {
          if (m == 0) print "top menu"; else if (m == 1) print "new-game dialog"
          else if (m == 2) print (v["HighScoreRank"] > 0 ? "name entry" : "high scores")
          else if (m == 3) print "options"; else if (m == 4) print "help page " v["HelpPage"] + 1
        } else if (s == 2) {
          p = v["phase"]
          print (p == 0 ? "playing" : p == 1 ? "paused" : p == 2 ? "level intro" : p == 3 ? "game over" : p == 4 ? "leave dialog" : "game phase " p)
          if (v["customLevels"] == 1) print "custom-levels game"
          if (v["statsLevel"] == -2) print "continued game"
          if (v["hintShowing"] == 1) print "tutorial pop-up"
          if (v["level"] > 0) print "level 2 or later"
        } else if (s == 4) print "editor"
      }' "$d"
  done >>"$WORK/screens.txt"
  rm -f "$WORK/dumps/$r-"*.txt
done
elapsed=$(($(date +%s) - start))

# ------------------------------------------------------------------ what was seen
echo "soak: $runs runs, $total_frames frames in ${elapsed}s, $reports sanitizer reports"
echo "soak: screens seen (frames sampled every 25):"
sort "$WORK/screens.txt" | uniq -c | sort -rn | sed 's/^/  /'
for screen in "intro" "top menu" "new-game dialog" "high scores" "name entry" "options" \
  "help page 1" "help page 6" "playing" "paused" "level intro" "game over" "leave dialog" \
  "editor" "custom-levels game" "continued game" "focus lost" "full screen" "window"; do
  grep -qx "$screen" "$WORK/screens.txt" || fail "never saw: $screen"
done
[ "$total_frames" -ge "$FRAMES" ] || fail "only $total_frames frames of $FRAMES"

# ------------------------------------------------------------------ the player's files
dir="$WORK/home/.brixar"
size() { stat -c %s "$1" 2>/dev/null || echo missing; }
[ "$(size "$dir/config")" = 17 ] || fail "settings file is $(size "$dir/config") bytes"
[ "$(size "$dir/scores")" = 1080 ] || fail "high-score file is $(size "$dir/scores") bytes"
levels=$(size "$dir/customlevels")
{ [ "$levels" != missing ] && [ $((levels % 143)) -eq 0 ] && [ "$levels" -gt 0 ]; } ||
  fail "custom levels file is $levels bytes"
ls "$dir" | grep -q '\.tmp-' && fail "temporary files left: $(ls "$dir" | grep '\.tmp-')"
# The game starts on them and reads them: the new-game dialog's summary
# finds the saved game, and the settings come back in range.
cat >"$WORK/check.txt" <<SCRIPT
0 seed 1
3 down left
4 up left
10 mouse 300 245
12 down left
13 up left
20 dump $WORK/check.dump
21 quit
SCRIPT
HOME="$WORK/home" timeout -k 5 300 "$GAME" --script "$WORK/check.txt" -w >"$WORK/check.log" 2>&1 ||
  fail "the game did not start on the soaked files (exit $?)"
value() { awk -v n="$1" '$1 == n { print $2 }' "$WORK/check.dump"; }
if [ -f "$dir/save" ]; then
  [ "$(value SavedGameAvailable)" = 1 ] || fail "the saved game ($(size "$dir/save") bytes) is not taken"
else
  fail "no saved game was ever written"
fi
for v in SoundVolume MusicVolume; do
  n=$(value $v)
  { [ -n "$n" ] && [ "$n" -ge 0 ] && [ "$n" -le 10 ]; } || fail "$v is '$n' after the soak"
done
echo "soak: player files: config $(size "$dir/config"), scores $(size "$dir/scores"), save $(size "$dir/save"), customlevels $levels bytes"

if [ "$failures" -ne 0 ]; then
  echo "soak: $failures failures"
  exit 1
fi
echo "soak: passed"
