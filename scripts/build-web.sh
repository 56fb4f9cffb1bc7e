#!/usr/bin/env bash
# `make web`: the game for the browser in OUT (default build/web): page, .js, .wasm, the assets in
# packs, service worker.
#   build-web.sh NATIVE_BUILD OUT
# The assets and the list of what each screen draws come from a desktop build (their tools run
# natively), the libraries from scripts/build-wasm-libs.sh (cached after the first build), the
# wasm and the page's files from build/web-cmake; web/publish.py lays them out in OUT.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
native="${1:-build/release}" out="${2:-build/web}"
cd "$root"
"$here/install-web-deps.sh"
prefix="$("$here/build-wasm-libs.sh")"
stage=build/web-cmake/stage
mkdir -p "$stage"
# emcc's optimiser needs Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DRUVANTA_WASM_LIBS="$prefix" \
  -DRUVANTA_WEB_ASSETS="$(cd "$native/Resources" && pwd)" -DRUVANTA_WEB_OUT="$(cd "$stage" && pwd)" >/dev/null
cmake --build build/web-cmake -j"${JOBS:-$(nproc)}"
cmake --build "$native" -j"${JOBS:-$(nproc)}" --target ruvanta-screens >/dev/null
"$native/ruvanta-screens" >"$stage/screens.tsv"
python3 "$here/../web/publish.py" --stage "$stage" --resources "$native/Resources" --screens "$stage/screens.tsv" \
  --out "$out"
# The screenshots the desktop's metainfo names under the homepage, where this folder is published
# (the web app manifest names them too).
"$root/packaging/screenshots.sh" "$native/ruvanta" "$out/screenshots"
echo "web build in $out: $(du -sh "$out" | cut -f1)"
