# Cross-compiles for 64-bit Windows with MinGW-w64 (the posix-thread compilers, for
# std::thread) against the static libraries scripts/windows-deps.sh builds:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DOV_WINDOWS_DEPS=$(bash scripts/windows-deps.sh) ...
# OV_WINDOWS_DEPS may also come from the environment. Test programs run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OV_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${OV_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OV_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${OV_MINGW_HOST}-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

if(NOT OV_WINDOWS_DEPS AND DEFINED ENV{OV_WINDOWS_DEPS})
  set(OV_WINDOWS_DEPS "$ENV{OV_WINDOWS_DEPS}")
endif()
# try_compile projects read this file again: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OV_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${OV_MINGW_HOST} ${OV_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives first, so the programs need only Windows' own DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a .lib)

if(OV_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} "${OV_WINDOWS_DEPS}/lib/pkgconfig:/usr/${OV_MINGW_HOST}/lib/pkgconfig")
endif()
