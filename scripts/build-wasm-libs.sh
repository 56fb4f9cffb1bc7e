#!/usr/bin/env bash
# Builds the C libraries the game links (SDL2, SDL2_image, SDL2_ttf, freetype, libpng, libwebp,
# zlib, tinyxml2, libogg, libvorbis) static for WebAssembly from Debian's source packages, with Debian's emscripten.
# emscripten's own "ports" would download from the internet, which Debian's frozen cache forbids.
#
#   scripts/build-wasm-libs.sh           build (if not cached) and print the install prefix
#   scripts/build-wasm-libs.sh --prefix  print the prefix only (it may not exist yet)
#
# The result lives outside any build folder, in ${XDG_CACHE_HOME:-~/.cache}/ruvanta/wasm-libs-KEY,
# KEY naming the source versions, the compiler and this script, so a clean build tree, another
# worktree or a second `make web` reuses it. JOBS (default: nproc) sets the parallelism.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/debian-sources.sh"
cache_root="$debian_cache_root"

# Source package versions: part of the cache key. The security suite's zlib and libpng are not
# always on the mirror, so the versions are pinned to what bookworm itself serves.
sources=(
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "libpng1.6=1.6.39-2+deb12u5"
  "libwebp=1.2.4-0.2+deb12u1"
  "zlib=1:1.2.13.dfsg-1"
  "tinyxml2=9.0.0+dfsg-3.1"
  "libogg=1.3.5-3"
  "libvorbis=1.3.7-1"
)

emcc_version="$(emcc --version 2>/dev/null | head -1 || echo none)"
key="$( { printf '%s\n' "${sources[@]}"; echo "$emcc_version"; cat "${BASH_SOURCE[0]}" "$here/debian-sources.sh"; } \
        | sha256sum | cut -c1-12)"
prefix="$cache_root/wasm-libs-$key"

done_or_continue "$prefix" "${1:-}"

command -v emcc >/dev/null || { echo "build-wasm-libs: emcc not found (run scripts/install-web-deps.sh)" >&2; exit 1; }
jobs="${JOBS:-$(nproc)}"
# Debian's node does not search Debian's module folder; emcc's optimiser and CMake's configure
# checks (which run node) fail quietly without it.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Each library is built in a scratch folder and installed into a staging prefix that is renamed
# into place at the end, so an interrupted build never looks finished.
mkdir -p "$cache_root"
work="$(mktemp -d "$cache_root/wasm-build.XXXXXX")"
stage="$work/prefix"
mkdir -p "$stage/lib" "$stage/include"
log="$work/build.log"
# On failure the builds still running beside the failed one are stopped too.
trap 'status=$?; if [ $status -ne 0 ]; then kill $(jobs -p) 2>/dev/null; echo "build-wasm-libs: failed, see $log" >&2; tail -30 "$log" >&2; fi' EXIT
say() { echo "build-wasm-libs: $*" >&2; }
say "building into $prefix ($jobs jobs); log: $log"
started=$(date +%s)

# --- sources ------------------------------------------------------------------------------
fetch_debian_sources "$work/src" "${sources[@]}"
srcdir() { debian_srcdir "$work/src" "$1"; }

# --- build steps --------------------------------------------------------------------------
# Built for size: a fifth less code than -O3 in the wasm the player downloads, and the libraries' hot
# paths (decoding an image or a sound once, SDL's few calls a frame) lose no frame time measurably
# (docs/performance.md, "Web").
opt=-Os
cmake_lib() { # name source-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  local t0=$(date +%s)
  # Explicit returns: these steps also run inside lists, where `set -e` does not stop them.
  emcmake cmake -S "$dir" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_PREFIX_PATH="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" \
    -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 || return 1
  cmake --build "$work/build-$name" -j"$jobs" >>"$log" 2>&1 || return 1
  cmake --install "$work/build-$name" >>"$log" 2>&1 || return 1
  say "$name: $(( $(date +%s) - t0 )) s"
}

build_zlib() {
  # zlib's own CMake fails under emcmake; its handful of C files build directly.
  local dir t0=$(date +%s)
  dir="$(srcdir zlib)"
  mkdir -p "$work/build-zlib"
  (
    cd "$work/build-zlib"
    pids=()
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
             inftrees trees uncompr zutil; do
      emcc $opt -c "$dir/$f.c" -o "$f.o" -DHAVE_UNISTD_H -DHAVE_STDARG_H & pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p"; done
    emar rcs "$stage/lib/libz.a" ./*.o
  ) >>"$log" 2>&1
  cp "$dir/zlib.h" "$dir/zconf.h" "$stage/include/"
  say "zlib: $(( $(date +%s) - t0 )) s"
}

build_sdl2() {
  cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_png() {
  cmake_lib png "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DSKIP_INSTALL_EXECUTABLES=ON \
    -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include"
}

build_webp() {
  # The decoder and encoder library only (the game decodes; the encoder's objects are never
  # linked in), on one thread, without SIMD: the wasm stays at the original wasm 1.0 features.
  cmake_lib webp "$(srcdir libwebp)" -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF \
    -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF \
    -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_LIBWEBPMUX=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF
}

build_freetype() {
  # Only the modules a TrueType font needs (the game's one font): the module list in ftmodule.h is
  # freetype's own place to choose them, so the CFF, Type 1, PCF, BDF... drivers stay out of the wasm.
  local dir
  dir="$(srcdir freetype)"
  printf '%s\n' 'FT_USE_MODULE( FT_Module_Class, autofit_module_class )' \
    'FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )' 'FT_USE_MODULE( FT_Module_Class, psnames_module_class )' \
    'FT_USE_MODULE( FT_Module_Class, sfnt_module_class )' 'FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )' \
    >"$dir/include/freetype/config/ftmodule.h"
  # With its zlib switched off freetype compiles a private copy whose symbols clash with zlib's.
  cmake_lib freetype "$dir" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include"
}

build_tinyxml2() {
  cmake_lib tinyxml2 "$(srcdir tinyxml2)" -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
}

build_sdl2_image() {
  local off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF XCF XPM XV; do
    off+=("-DSDL2IMAGE_$f=OFF")
  done
  cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_WEBP=ON "${off[@]}" -DSDL2_DIR="$stage/lib/cmake/SDL2" \
    -Dwebp_LIBRARY="$stage/lib/libwebp.a" -Dwebp_INCLUDE_PATH="$stage/include" \
    -DPNG_LIBRARY="$stage/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$stage/include" \
    -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include"
}

build_sdl2_ttf() {
  cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2_DIR="$stage/lib/cmake/SDL2" \
    -DFREETYPE_LIBRARY="$stage/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$stage/include/freetype2"
}

# libogg's CMake size checks fail under emscripten ("No 16 bit type found"); libogg and libvorbis
# are a handful of C files each, built directly, with the type header libogg's configure writes.
compile_all() { # output-archive flags... -- sources...
  local archive=$1 flags=() pids=() objs=() f o p
  shift
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  for f in "$@"; do
    o="$(dirname "$archive")/obj-$(basename "$archive" .a)-$(basename "$f" .c).o"
    emcc $opt "${flags[@]}" -c "$f" -o "$o" & pids+=($!)
    objs+=("$o")
  done
  for p in "${pids[@]}"; do wait "$p" || return 1; done
  emar rcs "$archive" "${objs[@]}" && rm -f "${objs[@]}"
}

build_ogg() {
  local dir t0=$(date +%s)
  dir="$(srcdir libogg)"
  mkdir -p "$stage/include/ogg"
  cp "$dir/include/ogg/ogg.h" "$dir/include/ogg/os_types.h" "$stage/include/ogg/"
  printf '%s\n' '#ifndef __CONFIG_TYPES_H__' '#define __CONFIG_TYPES_H__' '#include <stdint.h>' \
    'typedef int16_t ogg_int16_t;' 'typedef uint16_t ogg_uint16_t;' 'typedef int32_t ogg_int32_t;' \
    'typedef uint32_t ogg_uint32_t;' 'typedef int64_t ogg_int64_t;' 'typedef uint64_t ogg_uint64_t;' \
    '#endif' >"$stage/include/ogg/config_types.h"
  compile_all "$stage/lib/libogg.a" -I"$stage/include" -- "$dir/src/bitwise.c" "$dir/src/framing.c" \
    >>"$log" 2>&1 || return 1
  say "ogg: $(( $(date +%s) - t0 )) s"
}

build_vorbis() {
  local dir t0=$(date +%s) lib=() f
  dir="$(srcdir libvorbis)"
  mkdir -p "$stage/include/vorbis"
  cp "$dir"/include/vorbis/*.h "$stage/include/vorbis/"
  for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 \
           res0 mapping0 registry codebook sharedbook lookup bitrate; do
    lib+=("$dir/lib/$f.c")
  done
  local flags=(-I"$dir/include" -I"$dir/lib" -I"$stage/include")
  { compile_all "$stage/lib/libvorbis.a" "${flags[@]}" -- "${lib[@]}" &&
    compile_all "$stage/lib/libvorbisfile.a" "${flags[@]}" -- "$dir/lib/vorbisfile.c" &&
    compile_all "$stage/lib/libvorbisenc.a" "${flags[@]}" -- "$dir/lib/vorbisenc.c"; } >>"$log" 2>&1 || return 1
  say "vorbis: $(( $(date +%s) - t0 )) s"
}


# SDL2's configure checks dominate; the small libraries build beside it. SDL2_image and SDL2_ttf
# need SDL2 installed first.
build_zlib
build_sdl2 & sdl_pid=$!
(build_png; build_webp; build_freetype; build_tinyxml2; build_ogg; build_vorbis) & small_pid=$!
wait $small_pid
wait $sdl_pid
build_sdl2_image
build_sdl2_ttf

printf '%s\n' "${sources[@]}" "$emcc_version" >"$stage/VERSIONS"
touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$work"
trap - EXIT
say "done in $(( $(date +%s) - started )) s"
echo "$prefix"
