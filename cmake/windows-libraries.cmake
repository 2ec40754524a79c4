# The Windows build's libraries, static, from the prefix scripts/windows-deps.sh
# builds (OV_WINDOWS_DEPS, handed in by cmake/mingw-w64.cmake), under the target
# names the Linux build takes from pkg-config, so the folders link the same
# names on both platforms. Everything is linked statically: the programs need
# only Windows' own DLLs.
if(NOT OV_WINDOWS_DEPS)
  message(FATAL_ERROR "configure with -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake "
                      "-DOV_WINDOWS_DEPS=$(bash scripts/windows-deps.sh)")
endif()
enable_language(RC)
add_link_options(-static)
# The programs' own main(), not SDL's.
add_compile_definitions(SDL_MAIN_HANDLED)

find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(PNG_W REQUIRED libpng)
pkg_check_modules(OPENMPT_W REQUIRED libopenmpt)
pkg_check_modules(SNDFILE_W REQUIRED sndfile)
find_path(LIB3DS_INCLUDE_DIR lib3ds/file.h REQUIRED)
find_library(LIB3DS_LIBRARY 3ds REQUIRED)

function(ov_windows_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}")
endfunction()

# SDL without its -mwindows and -Dmain=SDL_main: each program has its own main,
# and its subsystem is its own choice (cmake/windows-programs.cmake).
ov_windows_library(PkgConfig::SDL2 LIBS SDL2::SDL2-static)
ov_windows_library(PkgConfig::PNG INCLUDES "${PNG_W_STATIC_INCLUDE_DIRS}" LIBS "${PNG_W_STATIC_LDFLAGS}")
ov_windows_library(PkgConfig::OPENMPT INCLUDES "${OPENMPT_W_STATIC_INCLUDE_DIRS}" LIBS "${OPENMPT_W_STATIC_LDFLAGS}")
ov_windows_library(PkgConfig::SNDFILE INCLUDES "${SNDFILE_W_STATIC_INCLUDE_DIRS}" LIBS "${SNDFILE_W_STATIC_LDFLAGS}")
ov_windows_library(Lib3ds::Lib3ds INCLUDES "${LIB3DS_INCLUDE_DIR}" LIBS "${LIB3DS_LIBRARY}")
ov_windows_library(OpenGL::GL LIBS opengl32)
ov_windows_library(OpenGL::GLU LIBS glu32)
find_package(Threads REQUIRED)

# nlohmann/json is headers only: the build machine's copy, and nothing else of
# its include folder.
find_path(OV_HOST_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
set(OV_JSON_INCLUDE "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${OV_JSON_INCLUDE}")
file(CREATE_LINK "${OV_HOST_JSON_DIR}/nlohmann" "${OV_JSON_INCLUDE}/nlohmann" SYMBOLIC)
ov_windows_library(nlohmann_json::nlohmann_json INCLUDES "${OV_JSON_INCLUDE}")

include(${CMAKE_CURRENT_LIST_DIR}/windows-resources.cmake)
