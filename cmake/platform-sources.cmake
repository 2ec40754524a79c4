# One way to pick a platform's files. A concern that differs by platform is one
# header and a pair of files beside it: <name>_posix.cpp for Linux (SDL, GTK,
# EGL, PulseAudio, POSIX calls) and <name>_win32.cpp for Windows. Never a list
# of files under if(WIN32), never #ifdef through the callers.
#   ov_platform_sources(<target> <name>...)
# adds to target, from the calling folder, the file of each pair this build is for.
if(WIN32)
  set(OV_PLATFORM win32)
else()
  set(OV_PLATFORM posix)
endif()

function(ov_platform_sources target)
  foreach(name IN LISTS ARGN)
    target_sources(${target} PRIVATE ${name}_${OV_PLATFORM}.cpp)
  endforeach()
endfunction()
