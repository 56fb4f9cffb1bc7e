#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing; uses sudo when not root.
set -euo pipefail
packages=(
  cmake make g++ pkg-config python3 clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libtinyxml2-dev zlib1g-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libogg-dev
  libcairo2-dev libpango1.0-dev libpng-dev libimagequant-dev ffmpeg fonts-dejavu-core fonts-leckerli-one
  xvfb xdotool imagemagick openbox
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
