#!/usr/bin/env bash
# Installs every Debian package the game, its asset generators and its tests need.
# Packages that are already installed are skipped, so a second run is quick.
set -euo pipefail

PACKAGES=(
  # build
  g++ cmake make pkg-config libsdl1.2-compat-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
  libpng-dev libgl-dev
  # asset generators
  libcairo2-dev libfreetype-dev libjpeg-dev libvorbis-dev libogg-dev zlib1g-dev
  fonts-dejavu-core fonts-jura console-setup-linux
  # tests
  libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils imagemagick libgl1-mesa-dri
  clang libclang-rt-14-dev sox
  evilwm
  # the Debian package and its checks
  dpkg-dev fakeroot lintian desktop-file-utils appstream groff
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed."
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
# sudo clears the environment, so the variable goes in through env: without
# it keyboard-configuration stops to ask questions.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
