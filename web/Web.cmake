# The browser build (configured with emcmake, see scripts/build-web.sh): the engine, audio and game
# sources linked against the wasm libraries of scripts/build-wasm-libs.sh, then the page, its
# service worker and manifest, and the assets of a desktop build packed beside them.
#   RUVANTA_WASM_LIBS   prefix printed by scripts/build-wasm-libs.sh
#   RUVANTA_WEB_ASSETS  a desktop build's Resources folder (the asset tools run natively)
#   RUVANTA_WEB_OUT     where the page goes (build/web)
foreach(var RUVANTA_WASM_LIBS RUVANTA_WEB_ASSETS RUVANTA_WEB_OUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set: build the browser version with `make web`")
  endif()
endforeach()

set(libs ${RUVANTA_WASM_LIBS}/lib)
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/platform/desktop/")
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
target_compile_options(ruvanta PRIVATE -Wall -Wextra -O2 -sUSE_SDL=0)
target_link_libraries(ruvanta PRIVATE
  ${libs}/libSDL2_ttf.a ${libs}/libSDL2_image.a ${libs}/libfreetype.a ${libs}/libpng16.a
  ${libs}/libavformat.a ${libs}/libavcodec.a ${libs}/libswscale.a ${libs}/libavutil.a
  ${libs}/libvorbisfile.a ${libs}/libvorbis.a ${libs}/libogg.a
  ${libs}/libtinyxml2.a ${libs}/libz.a ${libs}/libSDL2.a)
target_link_options(ruvanta PRIVATE -O2 -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=['_main','_rv_page_hidden','_rv_page_visible']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain','addRunDependency','removeRunDependency']"
  "@${CMAKE_BINARY_DIR}/web-link.rsp")
# SDL2 built from source calls these JS helpers; the names start with "$", which the generated
# Makefiles would mangle, so they travel in a response file.
file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")

# The assets, packed into one file the page fetches (its loader reports progress).
find_program(FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools REQUIRED)
add_custom_command(OUTPUT ${RUVANTA_WEB_OUT}/ruvanta.data ${RUVANTA_WEB_OUT}/ruvanta-data.js
  COMMAND ${Python3_EXECUTABLE} ${FILE_PACKAGER} ${RUVANTA_WEB_OUT}/ruvanta.data
          --preload ${RUVANTA_WEB_ASSETS}@/assets --js-output=${RUVANTA_WEB_OUT}/ruvanta-data.js
          --exclude '*.LICENSE.txt'
  DEPENDS ${RUVANTA_WEB_ASSETS}/SD/gameSheet.png
  COMMENT "Packing the assets for the browser")

# The page and its companions; icons are a sheet frame, scaled.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js
  ${CMAKE_SOURCE_DIR}/web/*.webmanifest)
list(REMOVE_ITEM page_files ${CMAKE_SOURCE_DIR}/web/ruvanta-sw.js)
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
add_custom_command(OUTPUT ${RUVANTA_WEB_OUT}/ruvanta-sw.js
  COMMAND ${CMAKE_SOURCE_DIR}/web/stamp-worker.sh ${CMAKE_SOURCE_DIR}/web/ruvanta-sw.js ${RUVANTA_WEB_OUT}
  DEPENDS ruvanta ${CMAKE_SOURCE_DIR}/web/ruvanta-sw.js ${CMAKE_SOURCE_DIR}/web/stamp-worker.sh
          ${RUVANTA_WEB_OUT}/ruvanta.data ${RUVANTA_WEB_OUT}/licences.html ${page_outputs})
add_custom_target(web_page ALL DEPENDS ${RUVANTA_WEB_OUT}/ruvanta-sw.js ${page_images})
