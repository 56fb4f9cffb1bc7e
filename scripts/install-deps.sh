#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing; uses sudo when not root.
set -euo pipefail
packages=(
  cmake make g++ pkg-config python3 clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libtinyxml2-dev zlib1g-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev nasm dpkg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libogg-dev
  libcairo2-dev libpango1.0-dev libpng-dev libwebp-dev libimagequant-dev ffmpeg fonts-dejavu-core fonts-leckerli-one
  xvfb xdotool imagemagick openbox x11-utils
  desktop-file-utils appstream lintian
)
exec "$(dirname "$0")/install-packages.sh" "${packages[@]}"
