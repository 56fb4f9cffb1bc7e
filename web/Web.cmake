# The page around the browser build's program (the top CMakeLists.txt defines the program, the same
# libraries as the desktop's, for the browser): the assets of a desktop build packed into one
# file, the page and its companions copied, the icons drawn from the game's sheet, and the service
# worker stamped with what it caches. Included from the top CMakeLists.txt's browser branch.
find_package(Python3 REQUIRED)

# The assets, packed into one file the page fetches (its loader reports progress).
find_program(FILE_PACKAGER file_packager.py PATHS /usr/share/emscripten/tools REQUIRED)
add_custom_command(OUTPUT ${RUVANTA_WEB_OUT}/ruvanta.data ${RUVANTA_WEB_OUT}/ruvanta-data.js
  COMMAND ${Python3_EXECUTABLE} ${FILE_PACKAGER} ${RUVANTA_WEB_OUT}/ruvanta.data
          --preload ${RUVANTA_WEB_ASSETS}@${RUVANTA_ASSET_ROOT} --js-output=${RUVANTA_WEB_OUT}/ruvanta-data.js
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
