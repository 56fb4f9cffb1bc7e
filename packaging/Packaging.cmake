# Installing and packaging the desktop game (`make install PREFIX=...`, `make deb`): the layout
# of a Linux game, what a desktop needs to list it (desktop entry, hicolor icons, AppStream
# metainfo, a man page), the licences, and a Debian package made by CPack. Included once from
# the top CMakeLists.txt, after the game's targets; the browser build does not include it.
include(GNUInstallDirs)

set(RUVANTA_APP_ID "org.ruvanta.Ruvanta" CACHE STRING
    "Reverse-DNS name of the desktop entry, the icons, the metainfo and the window class")
set(RUVANTA_HOMEPAGE "https://ruvanta.example/" CACHE STRING
    "Where the browser version is published, with its screenshots/ (named in the metainfo); ends with /")
set(RUVANTA_MAINTAINER "The Ruvanta team <team@ruvanta.example>" CACHE STRING
    "Maintainer of the Debian package, \"Name <address>\"")

# Debian's layout for games: /usr/games/ruvanta, its assets in /usr/share/games/ruvanta. The
# asset folder is named after the data folder the game declares (AppDelegate::declare), which the
# engine appends to the data root when it looks for an installed tree.
set(RUVANTA_INSTALL_BINDIR games)
set(RUVANTA_INSTALL_DATAROOT ${CMAKE_INSTALL_DATADIR}/games)
set(RUVANTA_INSTALL_ASSETDIR ${RUVANTA_INSTALL_DATAROOT}/ruvanta)
file(RELATIVE_PATH data_from_program /${RUVANTA_INSTALL_BINDIR} /${RUVANTA_INSTALL_DATAROOT})
# Only the files that use them, so that another prefix rebuilds two files, not the engine.
set_property(SOURCE engine/files/AssetRoot.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  RV_INSTALLED_DATA_RELATIVE="${data_from_program}"
  RV_INSTALLED_DATA_ROOT="${CMAKE_INSTALL_PREFIX}/${RUVANTA_INSTALL_DATAROOT}")
set_property(SOURCE Classes/AppDelegate.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  RUVANTA_APP_ID="${RUVANTA_APP_ID}")

set(pkg ${CMAKE_BINARY_DIR}/packaging)
set(pkg_src ${CMAKE_SOURCE_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg}/icons)

# The icons, drawn from the game's sheet as the home-screen icons are (web/make-icons.sh): the
# hicolor sizes desktops ask for, and the window's own icon among the assets.
set(RUVANTA_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_files)
foreach(size ${RUVANTA_ICON_SIZES})
  list(APPEND icon_files ${pkg}/icons/icon-${size}.png)
endforeach()
set(window_icon ${RUVANTA_RESOURCES_DIR}/SD/window_icon.png)
add_custom_command(OUTPUT ${icon_files} ${window_icon}
  COMMAND ${CMAKE_SOURCE_DIR}/web/make-icons.sh ${RUVANTA_RESOURCES_DIR} ${pkg}/icons --clear ${RUVANTA_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E copy ${pkg}/icons/icon-128.png ${window_icon}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/make-icons.sh ${RUVANTA_RESOURCES_DIR}/SD/.artgen-stamp
  COMMENT "Drawing the desktop and window icons"
  VERBATIM)
add_custom_target(desktop_icons DEPENDS ${icon_files} ${window_icon})
add_dependencies(desktop_icons art)
add_dependencies(assets desktop_icons)

# One release date for the metainfo and the package's changelog: the commit's (so that two builds
# of one commit are the same), else SOURCE_DATE_EPOCH or now.
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
if(NOT git_failed AND commit_time MATCHES "^[0-9]+$")
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
endif()
string(TIMESTAMP RUVANTA_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP RUVANTA_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(DEFINED saved_epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
endif()

configure_file(${pkg_src}/ruvanta.metainfo.xml.in ${pkg}/${RUVANTA_APP_ID}.metainfo.xml @ONLY)
# Debian's copyright file, with the game's own licence as one of its paragraphs: every line
# indented by one space, an empty one written " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(RUVANTA_LICENSE_PARAGRAPH " ${licence}")
configure_file(${pkg_src}/copyright.in ${pkg}/copyright @ONLY)

# --- install ------------------------------------------------------------------------------
install(TARGETS ruvanta RUNTIME DESTINATION ${RUVANTA_INSTALL_BINDIR})
install(DIRECTORY ${RUVANTA_RESOURCES_DIR}/ DESTINATION ${RUVANTA_INSTALL_ASSETDIR}
  PATTERN .artgen-stamp EXCLUDE)
foreach(size ${RUVANTA_ICON_SIZES})
  install(FILES ${pkg}/icons/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${RUVANTA_APP_ID}.png)
endforeach()
install(FILES ${pkg}/${RUVANTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/copyright ${CMAKE_SOURCE_DIR}/THIRD-PARTY-NOTICES DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${pkg_src}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME ruvanta)
# The desktop entry and the man page name the installed paths, so they are written when the
# prefix is known: at install time (`cmake --install --prefix`, CPack's /usr).
set(RUVANTA_VERSION ${PROJECT_VERSION})
set(RUVANTA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR})
set(RUVANTA_INSTALL_MANDIR ${CMAKE_INSTALL_MANDIR})
set(RUVANTA_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(RUVANTA_PACKAGING_SOURCE ${pkg_src})
set(RUVANTA_PACKAGING_OUT ${pkg}/installed)
set(install_settings "")
foreach(var RUVANTA_APP_ID RUVANTA_VERSION RUVANTA_RELEASE_DATE RUVANTA_RELEASE_TIME RUVANTA_MAINTAINER
            RUVANTA_INSTALL_BINDIR RUVANTA_INSTALL_ASSETDIR RUVANTA_INSTALL_DATADIR RUVANTA_INSTALL_MANDIR
            RUVANTA_INSTALL_DOCDIR RUVANTA_PACKAGING_SOURCE RUVANTA_PACKAGING_OUT)
  string(APPEND install_settings "set(${var} [[${${var}}]])\n")
endforeach()
install(CODE "${install_settings}")
install(SCRIPT ${pkg_src}/InstallTexts.cmake)

# --- Debian package (`make deb`) ------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ruvanta)
set(CPACK_PACKAGE_VENDOR "The Ruvanta team")
set(CPACK_PACKAGE_CONTACT "${RUVANTA_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory puzzle of lit stone paths")
file(READ ${pkg_src}/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RUVANTA_HOMEPAGE}")
# Depends: what the binary links, as dpkg-shlibdeps reads it from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# CPack installs what is built; it does not build every test and benchmark first (scripts/build-deb.sh
# builds the program and its assets).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
