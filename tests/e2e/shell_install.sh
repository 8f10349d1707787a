#!/bin/bash
# cmake --install lays out the game, the pack tool, the pack and the music
# under the prefix, and the installed game looks in the data folder it was
# built for after the two places beside it.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
BUILD=$1
. "$(dirname "$0")/lib/common.sh"
e2e_work shell-install

cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.out" 2>&1 ||
  { cat "$WORK/install.out"; echo "FAIL: install"; exit 1; }

for tool in brixar brixar-pack; do
  [ -x "$WORK/prefix/bin/$tool" ] || fail "bin/$tool missing"
done
if grep -q "^BRIXAR_BUILD_ASSETS:BOOL=ON" "$BUILD/CMakeCache.txt"; then
  for file in brixar.pak module01.ogg module02.ogg module03.s3m; do
    [ -s "$WORK/prefix/share/brixar/res/$file" ] || fail "share/brixar/res/$file missing"
  done
  cmp -s "$BUILD/res/brixar.pak" "$WORK/prefix/share/brixar/res/brixar.pak" ||
    fail "installed pack differs from the built one"
fi

# Started from an unrelated folder, the installed game tries the working
# folder, its own folder and then the data folder.
mkdir -p "$WORK/elsewhere" "$WORK/home"
(cd "$WORK/elsewhere" && HOME=$WORK/home timeout -k 5 30 "$WORK/prefix/bin/brixar" -h \
  >/dev/null 2>&1) || fail "installed game does not start"
(cd "$WORK/elsewhere" && HOME=$WORK/home SDL_VIDEODRIVER=nonexistent timeout -k 5 30 \
  "$WORK/prefix/bin/brixar" -w >"$WORK/run.out" 2>&1)
places=$(grep "^Opening resource file" "$WORK/run.out" | sed "s/^Opening resource file '\([^']*\)'.*/\1/")
expected=$(printf '%s\n' "res/brixar.pak" "$WORK/prefix/bin/res/brixar.pak")
[ "$(echo "$places" | head -n 2)" = "$expected" ] || fail "first places tried: $places"
third=$(echo "$places" | sed -n 3p)
case "$third" in
  /*/brixar/res/brixar.pak) ;;
  "") grep -q "done, contain" "$WORK/run.out" || fail "no data folder tried" ;;
  *) fail "third place '$third' is not the data folder" ;;
esac

e2e_report "install: all good"
