# The Windows programs' resources (the settings dialog's template, the icon, the
# manifest, the version) and the demo's data beside them in the build folder, so
# that the programs run from there as the Linux ones do. The data is the one a
# Linux build generates (-DOV_DATA_DIR=<linux build>/data): its generators use
# cairo and pango, which the Windows build does not have.
ov_add_windows_resources(saltglass)
ov_add_windows_resources(saltglass-capture)
ov_add_windows_version(saltglass DESCRIPTION "Saltglass, a real-time demo")
ov_add_windows_version(saltglass-capture DESCRIPTION "Saltglass capture: the demo rendered to images, sound and video")
# The demo is a desktop program: a double click starts it without a console
# window behind it; started from a console, it takes that one
# (attachParentConsole). The capture is a command-line tool and stays a
# console program: a console waits for it and gets its status.
set_target_properties(saltglass PROPERTIES WIN32_EXECUTABLE ON)

set(OV_DATA_DIR "" CACHE PATH "The demo's data as a Linux build generates it (<linux build>/data)")
if(OV_DATA_DIR)
  get_filename_component(OV_DATA_DIR "${OV_DATA_DIR}" ABSOLUTE)
  if(NOT EXISTS "${OV_DATA_DIR}/music.xm")
    message(FATAL_ERROR "OV_DATA_DIR=${OV_DATA_DIR} holds no music.xm: not the demo's data")
  endif()
  file(GLOB OV_DATA_FILES CONFIGURE_DEPENDS "${OV_DATA_DIR}/*")
  set(OV_DATA_STAMP "${CMAKE_BINARY_DIR}/data/.copied")
  add_custom_command(OUTPUT "${OV_DATA_STAMP}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${CMAKE_BINARY_DIR}/data"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${OV_DATA_DIR}" "${CMAKE_BINARY_DIR}/data"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${CMAKE_BINARY_DIR}/data/.generated"
    COMMAND "${CMAKE_COMMAND}" -E touch "${OV_DATA_STAMP}"
    DEPENDS ${OV_DATA_FILES}
    COMMENT "Copying the demo's data from ${OV_DATA_DIR}")
  add_custom_target(demo_data ALL DEPENDS "${OV_DATA_STAMP}")
else()
  message(STATUS "OV_DATA_DIR is not set: the programs are built without the demo's data beside them")
endif()
