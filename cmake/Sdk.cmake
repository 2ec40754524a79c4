# The engine and the player kit installed as an SDK: the public headers
# (cmake/sdk-headers.cmake) under include/olvaren/, included as <olvaren/olvaren.h>
# (they include each other by relative paths), the static libraries, a CMake package
# (find_package(Olvaren) gives Olvaren::olvaren) with its version file, and a
# pkg-config file (olvaren.pc).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Link order for the pkg-config file: each library before the ones it uses.
set(OLVAREN_LIBRARIES ov_player ov_pngwrite ov_system ov_engine ov_music ov_display ov_context ov_storage
    ov_resources ov_core)
include(${CMAKE_SOURCE_DIR}/cmake/sdk-headers.cmake)

set(OLVAREN_PC_LIBS "")
foreach(library IN LISTS OLVAREN_LIBRARIES)
  string(REPLACE "ov_" "" name ${library})
  set_target_properties(${library} PROPERTIES EXPORT_NAME ${name})
  target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  string(APPEND OLVAREN_PC_LIBS " -l${library}")
endforeach()
add_library(olvaren INTERFACE)
target_link_libraries(olvaren INTERFACE ${OLVAREN_LIBRARIES})

install(TARGETS ${OLVAREN_LIBRARIES} olvaren EXPORT OlvarenTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT sdk)
set(OLVAREN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Olvaren)
install(EXPORT OlvarenTargets NAMESPACE Olvaren:: DESTINATION ${OLVAREN_CMAKE_DIR} COMPONENT sdk)
foreach(header IN LISTS OLVAREN_PUBLIC_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/olvaren/${folder} COMPONENT sdk)
endforeach()
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/OlvarenConfig.cmake.in
  ${CMAKE_BINARY_DIR}/OlvarenConfig.cmake INSTALL_DESTINATION ${OLVAREN_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/OlvarenConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/OlvarenConfig.cmake ${CMAKE_BINARY_DIR}/OlvarenConfigVersion.cmake
  ${CMAKE_SOURCE_DIR}/cmake/OlvarenDemo.cmake DESTINATION ${OLVAREN_CMAKE_DIR} COMPONENT sdk)
# The prefix is found from where the file lies, however deep the library folder
# is (lib/x86_64-linux-gnu under /usr), so a moved install still works.
file(RELATIVE_PATH OLVAREN_PC_UP ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" OLVAREN_PC_UP "${OLVAREN_PC_UP}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/olvaren.pc.in ${CMAKE_BINARY_DIR}/olvaren.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/olvaren.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT sdk)
