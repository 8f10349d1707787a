#!/usr/bin/env bash
# Builds the Debian package: a Release build for the /usr prefix with the
# programs in /usr/games (where Debian keeps games), then cpack.
#   bash packaging/make-deb.sh [BUILD_DIR [OUT_DIR]]
# The build folder defaults to build-deb/ and the package lands in OUT_DIR
# (default: the build folder). Run scripts/install-deps.sh first on a fresh machine.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$SRC/build-deb}
OUT=${2:-$BUILD}
mkdir -p "$BUILD" "$OUT"
BUILD=$(cd "$BUILD" && pwd)
OUT=$(cd "$OUT" && pwd)
# Debian's own compiler and linker flags, hardening included, when its tools are here.
flags=()
if command -v dpkg-buildflags >/dev/null 2>&1; then
  export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
  cppflags=$(dpkg-buildflags --get CPPFLAGS)
  flags=(-DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)"
    -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)"
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
fi
cmake -S "$SRC" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DBRIXAR_BUILD_TESTS=OFF -DBRIXAR_BUILD_BENCH=OFF "${flags[@]}"
cmake --build "$BUILD" --target brixar_install_files --parallel "$(nproc)"
cd "$BUILD"
cpack -G DEB -B "$OUT"
