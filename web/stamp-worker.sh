#!/usr/bin/env bash
# Writes OUT/ruvanta-sw.js from the source worker with its cache named after a hash of the
# files it stores, so that browsers replace their copy exactly when the build changes.
#   stamp-worker.sh SOURCE OUT
set -euo pipefail
src=$1 out=$2
hash=$(cd "$out" && cat index.html ruvanta-log.js ruvanta-device.js ruvanta-notice.js ruvanta-args.js ruvanta-tabs.js \
        ruvanta-storage.js ruvanta-page.js ruvanta-data.js ruvanta.js ruvanta.wasm ruvanta.data manifest.webmanifest \
        licences.html | sha256sum | cut -c1-16)
sed "s/@BUILD@/$hash/" "$src" >"$out/ruvanta-sw.js"
