#!/bin/bash
# Start-up and exit: the usage screen, a missing pack, no video, no audio, the
# first run without player files, and the order of the start-up log.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
GAME=$2
PACK=$3
. "$(dirname "$0")/lib/common.sh"
e2e_work shell-start
# run NAME ARGS...: runs the game from the build folder with HOME in WORK/NAME
run() {
  local name=$1
  shift
  mkdir -p "$WORK/$name"
  (cd "$BUILD" && HOME=$WORK/$name timeout -k 5 60 "$@" >"$WORK/$name.out" 2>&1)
  echo $?
}
printf '3 quit\n' >"$WORK/quit.txt"

# The usage screen: code 0, the six lines after the start-up banner.
rc=$(run usage "$GAME" -w -h -f)
[ "$rc" = 0 ] || fail "usage: exit code $rc"
cat >"$WORK/usage.expected" <<USAGE
$GAME [-f | -w | -s | -g | -h]
  -f - fullscreen
  -w - windowed mode
  -s - software mode
  -g - use opengl
  -h - this screen
USAGE
tail -n 6 "$WORK/usage.out" | diff -u "$WORK/usage.expected" - || fail "usage text"

# No pack anywhere: a copy of the game in an empty folder ends with -1.
mkdir -p "$WORK/lonely"
cp "$GAME" "$WORK/lonely/brixar"
(cd "$WORK/lonely" && HOME=$WORK/lonely timeout -k 5 30 ./brixar -w >"$WORK/lonely.out" 2>&1)
rc=$?
data_pack=$(grep -o "'/[^']*res/brixar.pak'" "$WORK/lonely.out" | tail -n 1 | tr -d "'")
if [ -n "$data_pack" ] && [ -e "$data_pack" ]; then
  echo "skipping the missing-pack check: an installed pack exists at $data_pack"
else
  [ "$rc" = 255 ] || fail "no pack: exit code $rc"
  tried=$(grep -c "^Opening resource file .*  not found\.$" "$WORK/lonely.out")
  [ "$tried" = 3 ] || fail "no pack: $tried places tried, expected 3"
  grep -q "^Opening resource file '\./res/brixar.pak'" "$WORK/lonely.out" ||
    fail "the folder of the game was not tried"
fi

# No video subsystem: -2.
rc=$(SDL_VIDEODRIVER=nonexistent run novideo "$GAME" -w)
[ "$rc" = 254 ] || fail "no video: exit code $rc"
grep -q "^Couldn't initialize SDL-video: " "$WORK/novideo.out" || fail "no video: no log line"

# No audio: the game runs silently to the end.
rc=$(SDL_AUDIODRIVER=nonexistent run noaudio "$GAME" --script "$WORK/quit.txt" -w)
[ "$rc" = 0 ] || fail "no audio: exit code $rc"
grep -q "^Couldn't initialize SDL-audio: " "$WORK/noaudio.out" || fail "no audio: no log line"
grep -q "^  continuing without audio support\.$" "$WORK/noaudio.out" || fail "no continuation line"
grep -q "^Loading module" "$WORK/noaudio.out" && fail "music loaded without audio"

# A script with a mistake stops before anything starts, naming the line.
printf '0 seed 1\n5 jump 3\n' >"$WORK/bad.txt"
rc=$(run badscript "$GAME" --script "$WORK/bad.txt")
[ "$rc" = 2 ] || fail "bad script: exit code $rc"
grep -q "line 2: unknown command 'jump'" "$WORK/badscript.out" || fail "bad script: no line named"
grep -q "^Opening resource file" "$WORK/badscript.out" && fail "bad script: the game went on"

# First run: both player files are missing, which is reported, and written at exit.
rc=$(run first "$GAME" --script "$WORK/quit.txt" -w --save-files)
[ "$rc" = 0 ] || fail "first run: exit code $rc"
errors=$(grep -c "^error (2) - No such file or directory: '$WORK/first/.brixar/\(config\|scores\)'$" "$WORK/first.out")
[ "$errors" = 2 ] || fail "first run: $errors error lines naming the files, expected 2"
config=$WORK/first/.brixar/config
scores=$WORK/first/.brixar/scores
[ "$(stat -c %s "$config" 2>/dev/null)" = 17 ] || fail "settings file not written"
[ "$(stat -c %s "$scores" 2>/dev/null)" = 1080 ] || fail "high-score file not written"
# The second run finds them, and -w was kept in the settings.
(cd "$BUILD" && HOME=$WORK/first timeout -k 5 60 "$GAME" --script "$WORK/quit.txt" \
  --dump "$WORK/second.dump" >"$WORK/second.out" 2>&1) || fail "second run failed"
grep -q "^error (" "$WORK/second.out" && fail "second run: files still missing"
grep -qx "Fullscreen 0" "$WORK/second.dump" || fail "the -w switch was not kept"

# A pack without its icon, and one whose icon is not a picture: the start-up
# reports why under the icon line and goes on with the default icon.
"$PACK" extract "$BUILD/res/brixar.pak" -o "$WORK/members" >/dev/null || fail "extract failed"
for kind in missing broken; do
  mkdir -p "$WORK/$kind/res" "$WORK/$kind/members"
  cp "$WORK/members"/* "$WORK/$kind/members/"
  if [ "$kind" = missing ]; then
    rm "$WORK/$kind/members/icon.bmp"
  else
    printf 'not a picture' >"$WORK/$kind/members/icon.bmp"
  fi
  "$PACK" build "$WORK/$kind/res/brixar.pak" "$WORK/$kind/members" >/dev/null ||
    fail "$kind icon: pack build failed"
  (cd "$WORK/$kind" && HOME=$WORK/$kind timeout -k 5 60 "$GAME" --script "$WORK/quit.txt" -w \
    >"$WORK/$kind.out" 2>&1) || fail "$kind icon: the game failed"
  grep -q "joysticks were found\.$" "$WORK/$kind.out" || fail "$kind icon: no start-up log"
done
grep -A1 -x "Opening 'icon\.bmp' resource\.\.\." "$WORK/missing.out" |
  sed -n 2p | grep -qx "  file 'icon\.bmp' not found" || fail "missing icon: not reported by the pack"
grep -A2 -x "Opening 'icon\.bmp' resource\.\.\." "$WORK/missing.out" |
  sed -n 3p | grep -q "^  [^ ]" || fail "missing icon: no error line"
grep -q "^Opening 'icon\.bmp' resource\.\.\.  [^ ]" "$WORK/broken.out" ||
  fail "broken icon: no error line"

# The start-up log, in order.
order=(
  "^Brikon: Zentra"
  "^version 1\.3\.1\.2\.$"
  "^Users config dir: $WORK/first/\.brixar/$"
  "^Opening resource file 'res/brixar.pak'\.\.\."
  "joysticks were found\.$"
  "^Opening 'icon\.bmp' resource\.\.\."
  "^Video mode 640 x 480"
)
last=0
for pattern in "${order[@]}"; do
  line=$(grep -n -m 1 -e "$pattern" "$WORK/first.out" | cut -d: -f1)
  if [ -z "$line" ]; then
    fail "log line '$pattern' missing"
  elif [ "$line" -le "$last" ]; then
    fail "log line '$pattern' out of order"
  else
    last=$line
  fi
done

e2e_report "start-up: all good"
