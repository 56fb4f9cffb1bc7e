#!/usr/bin/env bash
# `make web`: the game for the browser in OUT (default build/web): page, .js, .wasm, packed assets.
#   build-web.sh NATIVE_BUILD OUT
# The assets come from a desktop build (their tools run natively), the libraries from
# scripts/build-wasm-libs.sh (cached after the first build), the rest from build/web-cmake.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
native="${1:-build/release}" out="${2:-build/web}"
cd "$root"
"$here/install-web-deps.sh"
prefix="$("$here/build-wasm-libs.sh")"
mkdir -p "$out"
# emcc's optimiser needs Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DRUVANTA_WASM_LIBS="$prefix" \
  -DRUVANTA_WEB_ASSETS="$(cd "$native/Resources" && pwd)" -DRUVANTA_WEB_OUT="$(cd "$out" && pwd)" >/dev/null
cmake --build build/web-cmake -j"${JOBS:-$(nproc)}"
# The screenshots the desktop's metainfo names under the homepage, where this folder is published
# (the web app manifest names them too).
"$root/packaging/screenshots.sh" "$native/ruvanta" "$out/screenshots"
echo "web build in $out: $(du -sh "$out" | cut -f1)"
