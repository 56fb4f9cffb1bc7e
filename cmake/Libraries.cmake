# The third-party libraries the game links, as targets of the same names on both platforms, so
# that every library of ours states its dependencies once for the desktop and the browser:
#   SDL2::SDL2  SDL2_image::SDL2_image  SDL2_ttf::SDL2_ttf  tinyxml2::tinyxml2  ZLIB::ZLIB
#   Threads::Threads  Ruvanta::ImageCodecs (libpng and libwebp)  Ruvanta::Vorbisfile
# and on the desktop Ruvanta::FFmpeg (the page's <video> element plays the intro in the browser).
# The desktop finds Debian's packages (and the static FFmpeg of scripts/build-ffmpeg-native.sh);
# the browser build imports the static archives scripts/build-wasm-libs.sh installed under
# RUVANTA_WASM_LIBS.
include_guard(GLOBAL)

if(EMSCRIPTEN)
  set(_wasm_prefix ${RUVANTA_WASM_LIBS})
  # One imported archive: NAME, the archive under lib/, sub-folders of include/ its headers need
  # besides include/ itself, and the targets it needs at link time.
  function(_ruvanta_wasm_archive name archive)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "INCLUDES;NEEDS")
    if(NOT EXISTS ${_wasm_prefix}/lib/${archive})
      message(FATAL_ERROR "RUVANTA_WASM_LIBS=${_wasm_prefix} holds no lib/${archive}: run scripts/build-wasm-libs.sh")
    endif()
    add_library(${name} STATIC IMPORTED GLOBAL)
    set(includes)
    foreach(dir ${arg_INCLUDES})
      list(APPEND includes ${_wasm_prefix}/include/${dir})
    endforeach()
    list(APPEND includes ${_wasm_prefix}/include)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${_wasm_prefix}/lib/${archive}
      INTERFACE_INCLUDE_DIRECTORIES "${includes}" INTERFACE_LINK_LIBRARIES "${arg_NEEDS}")
  endfunction()

  _ruvanta_wasm_archive(ZLIB::ZLIB libz.a)
  _ruvanta_wasm_archive(ruvanta_wasm_png libpng16.a NEEDS ZLIB::ZLIB)
  _ruvanta_wasm_archive(ruvanta_wasm_freetype libfreetype.a INCLUDES freetype2)
  # SDL2's own folder: the headers are included as <SDL.h>, the way Debian's package has them.
  _ruvanta_wasm_archive(SDL2::SDL2 libSDL2.a INCLUDES SDL2)
  _ruvanta_wasm_archive(ruvanta_wasm_webp libwebp.a)
  add_library(Ruvanta::ImageCodecs INTERFACE IMPORTED GLOBAL)
  set_target_properties(Ruvanta::ImageCodecs PROPERTIES INTERFACE_LINK_LIBRARIES "ruvanta_wasm_png;ruvanta_wasm_webp")
  _ruvanta_wasm_archive(SDL2_image::SDL2_image libSDL2_image.a INCLUDES SDL2
    NEEDS ruvanta_wasm_png ruvanta_wasm_webp SDL2::SDL2)
  _ruvanta_wasm_archive(SDL2_ttf::SDL2_ttf libSDL2_ttf.a INCLUDES SDL2 NEEDS ruvanta_wasm_freetype SDL2::SDL2)
  _ruvanta_wasm_archive(tinyxml2::tinyxml2 libtinyxml2.a)
  _ruvanta_wasm_archive(ruvanta_wasm_ogg libogg.a)
  _ruvanta_wasm_archive(ruvanta_wasm_vorbis libvorbis.a NEEDS ruvanta_wasm_ogg)
  _ruvanta_wasm_archive(Ruvanta::Vorbisfile libvorbisfile.a NEEDS ruvanta_wasm_vorbis)
  # One thread in the browser (no cross-origin isolation): nothing to link.
  add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(tinyxml2 REQUIRED CONFIG)
find_package(ZLIB REQUIRED)
# FFmpeg plays the intro only. RUVANTA_FFMPEG_PREFIX (the Makefile passes the one
# scripts/build-ffmpeg-native.sh prints) links a static FFmpeg holding just the intro's codec:
# Debian's shared one loads some 120 libraries at every start. Without it, the system's.
set(RUVANTA_FFMPEG_PREFIX "" CACHE PATH "Static FFmpeg built by scripts/build-ffmpeg-native.sh (empty: the system's shared FFmpeg)")
if(RUVANTA_FFMPEG_PREFIX)
  add_library(ruvanta_ffmpeg INTERFACE)
  target_include_directories(ruvanta_ffmpeg SYSTEM INTERFACE ${RUVANTA_FFMPEG_PREFIX}/include)
  # Dependants first: avformat needs avcodec, all of them avutil.
  foreach(lib avformat avcodec swscale avutil)
    set(archive ${RUVANTA_FFMPEG_PREFIX}/lib/lib${lib}.a)
    if(NOT EXISTS ${archive})
      message(FATAL_ERROR "RUVANTA_FFMPEG_PREFIX=${RUVANTA_FFMPEG_PREFIX} holds no lib${lib}.a: run scripts/build-ffmpeg-native.sh")
    endif()
    target_link_libraries(ruvanta_ffmpeg INTERFACE ${archive})
  endforeach()
  target_link_libraries(ruvanta_ffmpeg INTERFACE Threads::Threads m atomic)
  add_library(Ruvanta::FFmpeg ALIAS ruvanta_ffmpeg)
else()
  pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
  add_library(Ruvanta::FFmpeg ALIAS PkgConfig::FFMPEG)
endif()
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
add_library(Ruvanta::Vorbisfile ALIAS PkgConfig::VORBISFILE)
# The game's images: PNG and WebP decode straight to RGBA through these two (engine/render).
pkg_check_modules(IMAGE_CODECS REQUIRED IMPORTED_TARGET libpng libwebp)
add_library(Ruvanta::ImageCodecs ALIAS PkgConfig::IMAGE_CODECS)
