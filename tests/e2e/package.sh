#!/bin/bash
# The Debian package: made by CPack from a build for the /usr prefix, with
# its dependencies found by dpkg-shlibdeps; lintian finds no error in it, and
# its desktop entry, AppStream data and manual pages pass their validators.
# Unpacked into a scratch root, the installed game looks for its pack in the
# data folder of the package, and a scripted run of it reaches the top menu.
# A missing packaging tool skips the test (or one check) with a SKIP line.
# Arguments: BUILD_DIR GAME_BINARY PACK_TOOL
set -u
# Without the package tools there is no package to test.
skip() { echo "SKIP: package: $*"; }
have() { command -v "$1" >/dev/null 2>&1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! have "$tool"; then
    skip "$tool is missing (scripts/install-deps.sh installs it); no package built"
    exit 0
  fi
done

BUILD=$(cd "$1" && pwd)
SRC=${BRIXAR_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}
. "$(dirname "$0")/lib/common.sh"
e2e_work package

if ! grep -q "^BRIXAR_BUILD_ASSETS:BOOL=ON" "$BUILD/CMakeCache.txt"; then
  skip "this build makes no assets, so there is nothing to package"
  exit 0
fi

# ---------------------------------------------------------------- build
# The data folder is compiled into the game, so the package comes from a
# build of its own for /usr, kept beside this one so that the next run only
# rebuilds what changed.
bash "$SRC/packaging/make-deb.sh" "$BUILD/package-usr" "$WORK/deb" >"$WORK/make-deb.log" 2>&1 ||
  { tail -n 30 "$WORK/make-deb.log"; fail "packaging/make-deb.sh"; exit 1; }
debs=("$WORK"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { fail "expected one .deb, got: ${debs[*]}"; exit 1; }
DEB=${debs[0]}
VERSION=$(sed -n 's/^project(BrikonZentra VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")

# ---------------------------------------------------------------- control
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = brixar ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$VERSION" ] || fail "Version is '$(field Version)', expected $VERSION"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
# Every library the game links comes from a package it depends on.
for package in libc6 'libstdc\+\+6' libsdl1\.2 libsdl-image1\.2 libsdl-mixer1\.2 libpng16-16; do
  echo "$depends" | grep -Eq "(^|[ ,|])$package[^ ,]* \(>=" ||
    fail "Depends has no versioned $package: $depends"
done

# ---------------------------------------------------------------- contents
dpkg-deb -c "$DEB" | awk '{ print $6 }' | sed 's|^\./|/|' >"$WORK/contents"
expected=(/usr/games/brixar /usr/games/brixar-pack
  /usr/share/brixar/res/brixar.pak /usr/share/brixar/res/module01.ogg
  /usr/share/brixar/res/module02.ogg /usr/share/brixar/res/module03.s3m
  /usr/share/applications/brixar.desktop
  /usr/share/man/man6/brixar.6.gz /usr/share/man/man1/brixar-pack.1.gz
  /usr/share/doc/brixar/copyright /usr/share/doc/brixar/changelog.gz)
SIZES="16 22 24 32 48 64 128 256"
for n in $SIZES; do expected+=("/usr/share/icons/hicolor/${n}x${n}/apps/brixar.png"); done
if pkg-config --exists cairo-svg 2>/dev/null; then
  expected+=(/usr/share/icons/hicolor/scalable/apps/brixar.svg)
fi
for path in "${expected[@]}"; do
  grep -qx "$path" "$WORK/contents" || fail "package lacks $path"
done
metainfo=$(grep -x '/usr/share/metainfo/[^/]*\.metainfo\.xml' "$WORK/contents")
[ "$(echo "$metainfo" | grep -c .)" = 1 ] || fail "expected one metainfo file, got: $metainfo"
outside=$(grep -v -e '^/usr/$' -e '^/usr/games/' -e '^/usr/share/' -e '^/$' "$WORK/contents")
[ -z "$outside" ] || fail "files outside /usr/games and /usr/share: $outside"

# ---------------------------------------------------------------- lintian
if have lintian; then
  lintian --display-info --tag-display-limit 0 "$DEB" >"$WORK/lintian.out" 2>&1
  grep -E '^(W|E|I): ' "$WORK/lintian.out" | sort -u | sed 's/^/lintian: /'
  grep -q '^E: ' "$WORK/lintian.out" && fail "lintian reports errors"
else
  skip "lintian is missing; package not linted"
fi

# ---------------------------------------------------------------- unpacked
ROOT=$WORK/root
dpkg-deb -x "$DEB" "$ROOT" || { fail "dpkg-deb -x"; exit 1; }

desktop=$ROOT/usr/share/applications/brixar.desktop
if have desktop-file-validate; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || echo "desktop-file-validate: $out"
else
  skip "desktop-file-validate is missing; desktop entry not validated"
fi
# The entry starts an installed program and shows an installed icon.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$ROOT/usr/games/$exec_name" ] || fail "Exec=$exec_name is no installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$ROOT/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is no installed icon"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "desktop entry categories"

meta=$ROOT$metainfo
if have appstreamcli; then
  appstreamcli validate --no-net --explain "$meta" >"$WORK/appstream.out" 2>&1 ||
    { cat "$WORK/appstream.out"; fail "appstreamcli validate"; }
else
  skip "appstreamcli is missing; AppStream data not validated"
fi
# The metainfo is named for its id and launches the installed entry.
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$meta")
[ "$(basename "$meta")" = "$id.metainfo.xml" ] || fail "metainfo file $(basename "$meta") for id '$id'"
grep -q '<launchable type="desktop-id">brixar.desktop</launchable>' "$meta" || fail "no launchable"
grep -q "<release version=\"$VERSION\"" "$meta" || fail "no release $VERSION in the metainfo"

# Each icon is a PNG of the size its folder names.
for n in $SIZES; do
  png=$ROOT/usr/share/icons/hicolor/${n}x${n}/apps/brixar.png
  [ -f "$png" ] || continue
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 "x" $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$size" = "${n}x${n}" ] || fail "icon in ${n}x${n} is $size"
done
svg=$ROOT/usr/share/icons/hicolor/scalable/apps/brixar.svg
if [ -f "$svg" ]; then
  grep -q '<svg[^>]* viewBox="0 0 256 256"' "$svg" || fail "the SVG icon has no 256 x 256 view box"
fi

# The manual pages: no warnings from groff, and the game's page lists what
# the installed game's own usage screen says.
for page in man6/brixar.6 man1/brixar-pack.1; do
  gunzip -c "$ROOT/usr/share/man/$page.gz" >"$WORK/$(basename "$page")"
  if have groff; then
    warnings=$(groff -ww -man -z "$WORK/$(basename "$page")" 2>&1)
    [ -z "$warnings" ] || fail "groff on $page: $warnings"
  fi
done
have groff || skip "groff is missing; manual pages not checked"
mkdir -p "$WORK/home"
HOME=$WORK/home "$ROOT/usr/games/brixar" -h >"$WORK/usage.out" 2>&1 || fail "installed game -h"
if have groff; then
  # Rendered wide, so every switch keeps its line; runs of spaces are squeezed.
  groff -man -Tutf8 -P-cbou -rLL=200n "$WORK/brixar.6" 2>/dev/null | tr -s ' ' >"$WORK/brixar.txt"
  switches=$(grep -c '^  -. - ' "$WORK/usage.out")
  [ "$switches" -ge 5 ] || fail "the usage screen shows $switches switches"
  grep '^  -. - ' "$WORK/usage.out" | while read -r switch _ text; do
    grep -qx " $switch $text" "$WORK/brixar.txt" || echo "$switch $text"
  done >"$WORK/missing"
  [ -s "$WORK/missing" ] && fail "the manual page lacks switches: $(cat "$WORK/missing")"
  synopsis=$(grep ' \[-f' "$WORK/usage.out" | sed 's|^[^ ]*/||')
  grep -qxF " $synopsis" "$WORK/brixar.txt" || fail "the manual page lacks the synopsis '$synopsis'"
  for command in build list extract; do
    groff -man -Tutf8 -P-cbou -rLL=200n "$WORK/brixar-pack.1" 2>/dev/null |
      grep -q "^ *brixar-pack $command " || fail "brixar-pack(1) lacks the $command command"
  done
fi

# ---------------------------------------------------------------- the game
# Started from elsewhere, the game tries the working folder, its own folder,
# then the package's data folder.
mkdir -p "$WORK/elsewhere"
(cd "$WORK/elsewhere" && HOME=$WORK/home SDL_VIDEODRIVER=nonexistent timeout -k 5 30 \
  "$ROOT/usr/games/brixar" -w >"$WORK/places.out" 2>&1)
places=$(sed -n "s/^Opening resource file '\([^']*\)'.*/\1/p" "$WORK/places.out")
expected_places=$(printf '%s\n' res/brixar.pak "$ROOT/usr/games/res/brixar.pak" \
  /usr/share/brixar/res/brixar.pak)
[ "$places" = "$expected_places" ] || fail "places tried: $places"

# The scripted run starts in the package's data folder, so the pack and the
# music it opens are the package's own.
cat >"$WORK/menu.txt" <<SCRIPT
0 seed 1
3 down left
4 up left
40 shot $WORK/menu.png
40 dump $WORK/menu.dump
41 quit
SCRIPT
(cd "$ROOT/usr/share/brixar" && HOME=$WORK/home SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout -k 5 60 "$ROOT/usr/games/brixar" --script "$WORK/menu.txt" -w >"$WORK/run.out" 2>&1) ||
  fail "scripted run: exit code $? ($(tail -n 3 "$WORK/run.out"))"
grep -q "^Opening resource file 'res/brixar.pak'\.\.\. *done" "$WORK/run.out" ||
  fail "the run did not open the package's pack: $(grep '^Opening resource' "$WORK/run.out")"
expect menu.dump ScreenState 1  # the menu
expect menu.dump MenuScreen 0  # the top menu
if grep -q "^Couldn't OpenAudio\|^Couldn't initialize SDL-audio" "$WORK/run.out"; then
  skip "no audio under the dummy driver; music not checked"
else
  for module in module01.ogg module02.ogg module03.s3m; do
    grep -q "^Loading module res/$module done\.$" "$WORK/run.out" || fail "music res/$module not loaded"
  done
fi
[ -s "$WORK/menu.png" ] || fail "no screenshot of the menu"

e2e_report "package: all good"
