# The browser build (configured with emcmake, see scripts/build-web.sh): the engine, audio and game
# sources linked against the wasm libraries of scripts/build-wasm-libs.sh, beside the page's own
# files and its icons. web/publish.py then lays them out with the assets for serving.
#   RUVANTA_WASM_LIBS   prefix printed by scripts/build-wasm-libs.sh
#   RUVANTA_WEB_ASSETS  a desktop build's Resources folder (the asset tools run natively)
#   RUVANTA_WEB_OUT     where the wasm build and the page's files go (scripts/build-web.sh's stage)
foreach(var RUVANTA_WASM_LIBS RUVANTA_WEB_ASSETS RUVANTA_WEB_OUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set: build the browser version with `make web`")
  endif()
endforeach()

set(libs ${RUVANTA_WASM_LIBS}/lib)
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/platform/desktop/")
# The page's <video> element plays the intro (engine/platform/web/PageVideoDecoder.cpp).
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/render/VideoDecoder\\.cpp$")
file(GLOB_RECURSE AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/audio/*.cpp)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Classes/*.cpp)

add_executable(ruvanta ${ENGINE_SOURCES} ${AUDIO_SOURCES} ${GAME_SOURCES})
set_target_properties(ruvanta PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${RUVANTA_WEB_OUT})
# SDL2's own headers first: emscripten puts its SDL1 headers on the default path.
target_include_directories(ruvanta BEFORE PRIVATE ${RUVANTA_WASM_LIBS}/include/SDL2)
target_include_directories(ruvanta PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Classes
  ${RUVANTA_WASM_LIBS}/include ${RUVANTA_WASM_LIBS}/include/freetype2)
file(GLOB game_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/Classes/*)
foreach(dir ${game_dirs})
  if(IS_DIRECTORY ${dir})
    target_include_directories(ruvanta PRIVATE ${dir})
  endif()
endforeach()
target_compile_definitions(ruvanta PRIVATE RV_DEFAULT_ASSET_ROOT="/assets"
  RUVANTA_VERSION="${PROJECT_VERSION}")
# RUVANTA_WEB_OPT: the optimisation the game's code is compiled and the whole wasm linked with.
set(RUVANTA_WEB_OPT "-O2" CACHE STRING "Optimisation level of the browser build (-O2, -Os, -Oz)")
target_compile_options(ruvanta PRIVATE -Wall -Wextra ${RUVANTA_WEB_OPT} -sUSE_SDL=0)
target_link_libraries(ruvanta PRIVATE
  ${libs}/libSDL2_ttf.a ${libs}/libSDL2_image.a ${libs}/libfreetype.a ${libs}/libpng16.a ${libs}/libwebp.a
  ${libs}/libvorbisfile.a ${libs}/libvorbis.a ${libs}/libogg.a
  ${libs}/libtinyxml2.a ${libs}/libz.a ${libs}/libSDL2.a)
target_link_options(ruvanta PRIVATE ${RUVANTA_WEB_OPT} -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=['_main','_rv_page_hidden','_rv_page_visible','_rv_decode_ahead','_rv_decode_slice']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','ccall','addRunDependency','removeRunDependency']"
  "@${CMAKE_BINARY_DIR}/web-link.rsp")
# SDL2 built from source calls these JS helpers; the names start with "$", which the generated
# Makefiles would mangle, so they travel in a response file.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

# The page and its companions; icons are a sheet frame, scaled.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
  ${CMAKE_SOURCE_DIR}/web/*.webmanifest)
set(page_outputs)
foreach(f ${page_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${RUVANTA_WEB_OUT}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${RUVANTA_WEB_OUT}/${name}
    DEPENDS ${f})
  list(APPEND page_outputs ${RUVANTA_WEB_OUT}/${name})
endforeach()
# The home-screen icons from the game's sheet, plain and maskable, and the game's letterbox behind
# the canvas.
set(page_images icon-192.png icon-512.png icon-maskable-192.png icon-maskable-512.png letterbox.png)
list(TRANSFORM page_images PREPEND ${RUVANTA_WEB_OUT}/)
add_custom_command(OUTPUT ${page_images}
  COMMAND ${CMAKE_SOURCE_DIR}/web/make-icons.sh ${RUVANTA_WEB_ASSETS} ${RUVANTA_WEB_OUT}
  COMMAND ${CMAKE_SOURCE_DIR}/web/make-icons.sh ${RUVANTA_WEB_ASSETS} ${RUVANTA_WEB_OUT} --maskable
  COMMAND ${CMAKE_COMMAND} -E copy ${RUVANTA_WEB_ASSETS}/SD/letterbox.png ${RUVANTA_WEB_OUT}/letterbox.png
  DEPENDS ${CMAKE_SOURCE_DIR}/web/make-icons.sh ${RUVANTA_WEB_ASSETS}/SD/gameSheet.png
          ${RUVANTA_WEB_ASSETS}/SD/letterbox.png)
# The licences the cover links to: the game's and every third-party notice.
add_custom_command(OUTPUT ${RUVANTA_WEB_OUT}/licences.html
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/make-licences.py ${CMAKE_SOURCE_DIR}/LICENSE
          ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES ${RUVANTA_WEB_OUT}/licences.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/make-licences.py ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES)
add_custom_target(web_page ALL DEPENDS ${page_outputs} ${RUVANTA_WEB_OUT}/licences.html ${page_images})
