#!/bin/bash
# brixar-pack: build a pack from a folder, list it, extract it whole and by
# name, compare the bytes, and refuse what must be refused.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
PACK=$3
. "$(dirname "$0")/lib/common.sh"
e2e_work packtool
# expect_fail WHAT PATTERN COMMAND...: the command must exit non-zero and say PATTERN on stderr.
expect_fail() {
  local what=$1 pattern=$2
  shift 2
  if "$@" >"$WORK/out" 2>"$WORK/err"; then
    fail "$what: succeeded"
  elif ! grep -q -- "$pattern" "$WORK/err"; then
    fail "$what: no '$pattern' in: $(cat "$WORK/err")"
  fi
}

src=$WORK/src
mkdir -p "$src/subfolder"
printf 'BMicon' >"$src/icon.bmp"
: >"$src/empty.bin"
head -c 70000 /dev/urandom >"$src/balls.png"
printf '\000\001\002\377' >"$src/Zeta.wav"
printf 'not packed' >"$src/subfolder/inner.txt"

"$PACK" build "$WORK/a.pak" "$src" >/dev/null || fail "build failed"
"$PACK" build "$WORK/b.pak" "$src" >/dev/null || fail "second build failed"
cmp -s "$WORK/a.pak" "$WORK/b.pak" || fail "two builds of one folder differ"

# Sorted by name byte for byte; the data follows the directory member after member.
"$PACK" list "$WORK/a.pak" >"$WORK/list" || fail "list failed"
dir_end=$((8 + 4 * 108))
expected="Zeta.wav $dir_end 4
balls.png $((dir_end + 4)) 70000
empty.bin $((dir_end + 70004)) 0
icon.bmp $((dir_end + 70004)) 6"
got=$(awk '{print $1, $2, $3}' "$WORK/list")
[ "$got" = "$expected" ] || fail "list: got
$got"
[ "$(stat -c %s "$WORK/a.pak")" -eq $((dir_end + 70010)) ] || fail "pack size"

"$PACK" extract "$WORK/a.pak" -o "$WORK/all" >/dev/null || fail "extract all failed"
for f in icon.bmp empty.bin balls.png Zeta.wav; do
  cmp -s "$src/$f" "$WORK/all/$f" || fail "extracted $f differs"
done
[ "$(ls "$WORK/all" | wc -l)" -eq 4 ] || fail "extract all wrote $(ls "$WORK/all")"

"$PACK" extract "$WORK/a.pak" balls.png -o "$WORK/one" >/dev/null || fail "extract one failed"
cmp -s "$src/balls.png" "$WORK/one/balls.png" || fail "extracted balls.png differs"
[ "$(ls "$WORK/one")" = "balls.png" ] || fail "extract one wrote $(ls "$WORK/one")"

expect_fail "unknown member" "no member 'balls.PNG'" "$PACK" extract "$WORK/a.pak" balls.PNG -o "$WORK/x"
expect_fail "missing folder" "is not a directory" "$PACK" build "$WORK/c.pak" "$WORK/nothing"
expect_fail "missing pack" "cannot open" "$PACK" list "$WORK/nothing.pak"
mkdir -p "$WORK/long"
: >"$WORK/long/$(printf 'n%.0s' $(seq 100))"
expect_fail "name too long" "longer than 99 characters" "$PACK" build "$WORK/c.pak" "$WORK/long"
[ -e "$WORK/c.pak" ] && fail "a failed build left a pack"

head -c 300 "$WORK/a.pak" >"$WORK/cut.pak"
expect_fail "cut directory" "shorter than its entry count" "$PACK" list "$WORK/cut.pak"
printf 'PK\003\004 not a pack' >"$WORK/zip.pak"
expect_fail "wrong magic" "wrong magic" "$PACK" list "$WORK/zip.pak"
head -c $((dir_end + 70000)) "$WORK/a.pak" >"$WORK/short.pak"
expect_fail "member past the end" "past the end of the file (entry 1)" "$PACK" extract "$WORK/short.pak" -o "$WORK/y"

# A hostile member name may not lead out of the output folder: rename the
# first member "Zeta.wav" to "../evil" in place (the directory is XORed with 0xA7).
cp "$WORK/a.pak" "$WORK/evil.pak"
scrambled=$(printf '../evil\000' | od -An -v -tu1 | tr -s ' ' '\n' | sed '/^$/d' |
  while read -r b; do printf '\\%03o' $((b ^ 0xA7)); done)
printf "$scrambled" | dd of="$WORK/evil.pak" bs=1 seek=8 conv=notrunc status=none
mkdir -p "$WORK/dest/inside"
expect_fail "hostile name" "refusing member name '../evil'" "$PACK" extract "$WORK/evil.pak" -o "$WORK/dest/inside"
[ -e "$WORK/dest/evil" ] && fail "hostile name escaped the output folder"
cmp -s "$src/icon.bmp" "$WORK/dest/inside/icon.bmp" || fail "the good members of a hostile pack were not extracted"

expect_fail "no command" "usage" "$PACK"
expect_fail "extract without -o" "usage" "$PACK" extract "$WORK/a.pak" icon.bmp

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "pack tool round trip passed"
