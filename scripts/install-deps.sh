#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the editor need.
# Idempotent and quiet: it only calls apt when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  qtbase5-dev libqt5opengl5-dev libqt5svg5-dev qt5-image-formats-plugins kimageformat-plugins
  libglew-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils
  libmagick++-6.q16-dev libtinyxml-dev zlib1g-dev libpng-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth imagemagick xclip
  xdg-utils shared-mime-info libfile-mimeinfo-perl desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
