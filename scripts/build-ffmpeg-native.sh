#!/usr/bin/env bash
# Builds the desktop game's FFmpeg: static, position-independent, and only what the intro needs,
# from the same Debian source package as the browser's. Debian's shared FFmpeg pulls in about 120
# libraries (every codec, TLS, SVG, ...) whose loading and symbol binding cost the game ~60 ms and
# ~20 MB at every start, for one short H.264 video.
#
#   scripts/build-ffmpeg-native.sh           build (if not cached) and print the install prefix
#   scripts/build-ffmpeg-native.sh --prefix  print the prefix only (it may not exist yet)
#
# The result lives in ${XDG_CACHE_HOME:-~/.cache}/ruvanta/ffmpeg-native-KEY, KEY naming the source
# version, the compiler, the assembler and these scripts, so a clean build tree, another worktree
# or CI reuses it. JOBS (default: the cores this process may use) sets the parallelism.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/debian-sources.sh"

cc="${CC:-cc}"
tools="$("$cc" --version 2>/dev/null | head -1 || echo none); $(nasm -v 2>/dev/null || echo no nasm)"
key="$( { echo "$debian_ffmpeg_source"; echo "$tools"; cat "${BASH_SOURCE[0]}" "$here/debian-sources.sh"; } \
        | sha256sum | cut -c1-12)"
prefix="$debian_cache_root/ffmpeg-native-$key"

done_or_continue "$prefix" "${1:-}"

say() { echo "build-ffmpeg-native: $*" >&2; }
# Without nasm FFmpeg's configure refuses to build its x86 assembly, and the C fallback decodes
# the intro several times slower.
command -v nasm >/dev/null || { say "nasm not found (run scripts/install-deps.sh)"; exit 1; }
jobs="${JOBS:-$(nproc)}"
# Built in a scratch folder into a staging prefix renamed into place at the end, so an
# interrupted build never looks finished and two builds at once do not mix.
mkdir -p "$debian_cache_root"
work="$(mktemp -d "$debian_cache_root/ffmpeg-native-build.XXXXXX")"
stage="$work/prefix"
log="$work/build.log"
trap 'status=$?; if [ $status -ne 0 ]; then say "failed, see $log"; tail -30 "$log" >&2; fi' EXIT
say "building into $prefix ($jobs jobs); log: $log"
started=$(date +%s)

fetch_debian_sources "$work/src" "$debian_ffmpeg_source"
src="$(debian_srcdir "$work/src" ffmpeg)"
build_ffmpeg "$work/build" "$stage" "$jobs" "$src/configure" --cc="$cc" --enable-pic

echo "$debian_ffmpeg_source; $tools" >"$stage/VERSIONS"
touch "$stage/.complete"
# A build running beside this one may have finished first: either copy is the same.
mv -T "$stage" "$prefix" 2>/dev/null || [ -f "$prefix/.complete" ]
rm -rf "$work"
trap - EXIT
say "done in $(( $(date +%s) - started )) s"
echo "$prefix"
