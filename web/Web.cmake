# The page's own files around the browser build's program (the top CMakeLists.txt defines the
# program, the same libraries as the desktop's, for the browser): the page and its companions
# copied, the icons drawn from the game's sheet, the licences. web/publish.py then lays them out
# with the assets for serving. Included from the top CMakeLists.txt's browser branch.
find_package(Python3 REQUIRED)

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
