#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones) and configures
# and builds the program into the folder given as $1 (default: build), with the extra
# CMake arguments that follow.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}; shift || true

packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsimdjson-dev libcairo2-dev libfontconfig-dev libnotify-dev libmp3lame-dev fonts-lato scowl
  libgtest-dev libgmock-dev googletest libbenchmark-dev xdg-utils
  desktop-file-utils appstream dpkg-dev file
  libegl1 libegl-mesa0 libgl1-mesa-dri)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi

cmake -S "$here" -B "$here/$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$here/$build" -j "$(nproc)"
