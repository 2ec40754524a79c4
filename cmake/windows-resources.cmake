# The resources of the Windows programs: the display-settings dialog template, the
# program icon, whose .ico is written at build time by tools/icon/write_icon_ico.cpp
# compiled for the build machine (it draws the same icon the Linux window shows),
# and the application manifest (resources/program_win32.manifest).
#   ov_add_windows_resources(<target>)
# adds these resource scripts to an executable target;
#   ov_add_windows_version(<target> DESCRIPTION <text>)
# adds its version resource: the project's name and version, the copyright line
# of packaging/copyright, the file's name and the description given.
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
  set(scripts "${OV_RESOURCES_ROOT}/context/dialog_win32.rc" "${OV_RESOURCES_ROOT}/resources/icon_win32.rc"
      "${OV_RESOURCES_ROOT}/resources/manifest_win32.rc")
  # Seen where the target is defined, whichever folder calls this.
  set_source_files_properties("${OV_RESOURCES_ROOT}/resources/icon_win32.rc" TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${dir}/icon.ico" INCLUDE_DIRECTORIES "${dir};${OV_RESOURCES_ROOT}")
  set_source_files_properties("${OV_RESOURCES_ROOT}/resources/manifest_win32.rc" TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${OV_RESOURCES_ROOT}/resources/program_win32.manifest")
  target_sources(${target} PRIVATE ${scripts})
  add_dependencies(${target} ov_windows_icon)
endfunction()

function(ov_add_windows_version target)
  cmake_parse_arguments(arg "" "DESCRIPTION" "" ${ARGN})
  if(NOT PROJECT_VERSION OR NOT arg_DESCRIPTION)
    message(FATAL_ERROR "ov_add_windows_version(${target}): needs a project version and a DESCRIPTION")
  endif()
  set(numbers "")
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(number "${PROJECT_VERSION_${part}}")
    if(number STREQUAL "")
      set(number 0)
    endif()
    list(APPEND numbers ${number})
  endforeach()
  string(REPLACE ";" "," OV_VERSION_NUMBERS "${numbers}")
  set(copyright_file "${OV_RESOURCES_ROOT}/packaging/copyright")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${copyright_file}")
  file(STRINGS "${copyright_file}" line REGEX "^Copyright: " LIMIT_COUNT 1)
  string(REGEX REPLACE "^Copyright: " "Copyright " OV_COPYRIGHT "${line}")
  get_target_property(OV_FILE_NAME ${target} OUTPUT_NAME)
  if(NOT OV_FILE_NAME)
    set(OV_FILE_NAME ${target})
  endif()
  set(OV_FILE_DESCRIPTION "${arg_DESCRIPTION}")
  set(script "${CMAKE_BINARY_DIR}/windows-resources/${target}-version.rc")
  configure_file("${OV_RESOURCES_ROOT}/resources/version_win32.rc.in" "${script}" @ONLY)
  target_sources(${target} PRIVATE "${script}")
endfunction()
