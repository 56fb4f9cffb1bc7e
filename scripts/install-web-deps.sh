#!/usr/bin/env bash
# What the browser build and its tests need beyond scripts/install-deps.sh, only what is missing:
# Debian's emscripten, binaryen and dpkg-dev (for the library sources); the three engines the
# browser tests drive (chromium, firefox-esr, and WebKitGTK's webkit2gtk-driver with its
# MiniBrowser, and gstreamer1.0-libav, the H.264 decoder WebKitGTK plays the intro's <video> with,
# as Safari does), pulseaudio for Firefox's audio (a null sink) and node; puppeteer-core from npm
# (without its own browser download) in a cache folder.
#   install-web-deps.sh              packages and puppeteer-core
#   install-web-deps.sh --node-dir   print the folder holding node_modules/puppeteer-core
#   install-web-deps.sh --lighthouse also Lighthouse, for bench/web/lighthouse.sh (not make test)
set -euo pipefail
node_dir="${XDG_CACHE_HOME:-$HOME/.cache}/ruvanta/node"
if [ "${1:-}" = "--node-dir" ]; then
  echo "$node_dir"
  exit 0
fi
packages=(emscripten binaryen dpkg-dev chromium firefox-esr webkit2gtk-driver gstreamer1.0-libav pulseaudio)
# node and npm may come from elsewhere than Debian: present on the path is enough.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
"$(dirname "$0")/install-packages.sh" "${packages[@]}"
if [ ! -f "$node_dir/node_modules/puppeteer-core/package.json" ]; then
  echo "installing puppeteer-core into $node_dir"
  mkdir -p "$node_dir"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm i --silent --no-audit --no-fund puppeteer-core >/dev/null)
fi
if [ "${1:-}" = "--lighthouse" ] && [ ! -f "$node_dir/node_modules/lighthouse/package.json" ]; then
  echo "installing lighthouse into $node_dir"
  (cd "$node_dir" && npm i --silent --no-audit --no-fund lighthouse >/dev/null)
fi
