# The release package for Debian (cpack, or scripts/package.sh): the programs,
# the data, the icon and the desktop entry, which are the install's "saltglass"
# component (the SDK stays out). Its dependencies are computed from the programs.
include(GNUInstallDirs)

# A native package's documentation: the copyright and the changelog, compressed
# as Debian keeps them.
set(OLVAREN_DOC ${CMAKE_INSTALL_DATADIR}/doc/saltglass)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND gzip -n -9 -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/package/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
  DESTINATION ${OLVAREN_DOC} COMPONENT saltglass)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME saltglass)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Saltglass developers <saltglass@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo on the Olvaren engine")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Saltglass plays its effects on the marks of its tracker music: a
tesseract, an organ of cubes, fries, the crew, olives, letters, a lens and
greetings. Start it and choose full screen or a window; saltglass-capture
renders it to PNG frames, a WAV file or an MP4 video without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL saltglass)
set(CPACK_DEBIAN_SALTGLASS_PACKAGE_NAME saltglass)
set(CPACK_DEBIAN_SALTGLASS_FILE_NAME "saltglass_${PROJECT_VERSION}_amd64.deb")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ffmpeg")
include(CPack)
