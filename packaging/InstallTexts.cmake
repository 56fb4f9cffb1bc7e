# Part of the install step (packaging/Packaging.cmake sets the RUVANTA_* variables before it):
# writes the texts that name installed paths, now that the prefix is known, and installs them.
# The man page and the changelog go compressed, as Debian keeps them (gzip -n: no name or time,
# so two installs of one build are the same bytes).
set(RUVANTA_EXECUTABLE "${CMAKE_INSTALL_PREFIX}/${RUVANTA_INSTALL_BINDIR}/ruvanta")
set(RUVANTA_ASSETS "${CMAKE_INSTALL_PREFIX}/${RUVANTA_INSTALL_ASSETDIR}")
set(RUVANTA_DOCS "${CMAKE_INSTALL_PREFIX}/${RUVANTA_INSTALL_DOCDIR}")
# A folder per destination, so that two installs at once (CPack beside `cmake --install`) do not
# write each other's files.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(out "${RUVANTA_PACKAGING_OUT}/${destination}")
file(MAKE_DIRECTORY "${out}")

configure_file("${RUVANTA_PACKAGING_SOURCE}/ruvanta.desktop.in" "${out}/${RUVANTA_APP_ID}.desktop" @ONLY)
configure_file("${RUVANTA_PACKAGING_SOURCE}/ruvanta.6.in" "${out}/ruvanta.6" @ONLY)
configure_file("${RUVANTA_PACKAGING_SOURCE}/changelog.in" "${out}/changelog" @ONLY)
foreach(text ruvanta.6 changelog)
  execute_process(COMMAND gzip -9n -c "${out}/${text}" OUTPUT_FILE "${out}/${text}.gz" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${out}/${text}")
  endif()
endforeach()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${RUVANTA_INSTALL_DATADIR}/applications" TYPE FILE
  FILES "${out}/${RUVANTA_APP_ID}.desktop")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${RUVANTA_INSTALL_MANDIR}/man6" TYPE FILE
  FILES "${out}/ruvanta.6.gz")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${RUVANTA_INSTALL_DOCDIR}" TYPE FILE
  FILES "${out}/changelog.gz")
