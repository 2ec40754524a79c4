# The resources of the Windows programs: the display-settings dialog template and
# the program icon, whose .ico is written at build time by tools/icon/write_icon_ico.cpp
# compiled for the build machine (it draws the same icon the Linux window shows).
#   ov_add_windows_resources(<target>)
# adds both resource scripts to an executable target.
get_filename_component(OV_RESOURCES_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
find_program(OV_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)

function(ov_add_windows_resources target)
  set(dir "${CMAKE_BINARY_DIR}/windows-resources")
  if(NOT TARGET ov_windows_icon)
    file(MAKE_DIRECTORY "${dir}")
    set(sources "${OV_RESOURCES_ROOT}/resources/icon.cpp" "${OV_RESOURCES_ROOT}/tools/icon/write_icon_ico.cpp")
    add_custom_command(OUTPUT "${dir}/icon.ico"
      COMMAND "${OV_HOST_CXX}" -std=c++17 -O2 "-I${OV_RESOURCES_ROOT}" ${sources} -o "${dir}/write_icon_ico"
      COMMAND "${dir}/write_icon_ico" "${dir}/icon.ico"
      DEPENDS ${sources} "${OV_RESOURCES_ROOT}/resources/icon.h"
      COMMENT "Writing the program icon")
    add_custom_target(ov_windows_icon DEPENDS "${dir}/icon.ico")
  endif()
  set(scripts "${OV_RESOURCES_ROOT}/context/dialog_win32.rc" "${OV_RESOURCES_ROOT}/resources/icon_win32.rc")
  # Seen where the target is defined, whichever folder calls this.
  set_source_files_properties("${OV_RESOURCES_ROOT}/resources/icon_win32.rc" TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${dir}/icon.ico" INCLUDE_DIRECTORIES "${dir};${OV_RESOURCES_ROOT}")
  target_sources(${target} PRIVATE ${scripts})
  add_dependencies(${target} ov_windows_icon)
endfunction()
