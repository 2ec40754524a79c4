# olvaren_add_demo(<name> <source>...): a demo made with the player kit, as two
# targets from the same sources.
# - <name>: the program viewers get, one executable with the engine linked in;
#   it loads nothing at run time, except in the demo maker's mode below.
# - <name>-effects: the same sources as a module beside the program
#   (<name>-effects.so, on Windows <name>-effects.dll). The program started with
#   --dev watches it; when it is rebuilt (cmake --build in another terminal, or
#   an editor's build), the running demo loads it, swaps in its effect types,
#   score and data list and replays to the same second.
# The module uses the program's engine (the program exports its symbols): its
# own symbols stay inside it but for the entry point OV_DEMO defines. One of
# the sources must hold OV_DEMO(describe).
#
# olvaren_add_demo_module(<program> <module> <source>...): another module of
# <program>'s code, as <name>-effects is made (its own output folder is the
# caller's to set).
function(olvaren_add_demo name)
  if(TARGET Olvaren::olvaren)
    set(kit Olvaren::olvaren)
  else()
    set(kit olvaren)
  endif()
  add_executable(${name} ${ARGN})
  target_compile_features(${name} PRIVATE cxx_std_17)
  target_link_libraries(${name} PRIVATE ${kit})
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  if(WIN32)
    # A Windows program exports nothing unless told, and at most 65535 names:
    # its own objects' and the kit's libraries' symbols, none of the libraries
    # the kit is built on or the toolchain's run time (the module has its own,
    # and calls the kit, not them). The module links against the program's
    # import library, lib<name>.exe.a.
    _olvaren_link_archives(${kit} archives)
    list(APPEND archives libgcc.a libgcc_eh.a libstdc++.a libwinpthread.a libssp.a)
    list(FILTER archives EXCLUDE REGEX "^libov_")
    list(JOIN archives ":" archives)
    target_link_options(${name} PRIVATE -Wl,--export-all-symbols -Wl,--exclude-libs=${archives})
    set_target_properties(${name} PROPERTIES IMPORT_SUFFIX ".exe.a")
  endif()
  olvaren_add_demo_module(${name} ${name}-effects ${ARGN})
  set_target_properties(${name}-effects PROPERTIES LIBRARY_OUTPUT_DIRECTORY "$<TARGET_FILE_DIR:${name}>")
endfunction()

function(olvaren_add_demo_module program module)
  add_library(${module} MODULE ${ARGN})
  target_compile_features(${module} PRIVATE cxx_std_17)
  # The kit's headers and definitions, not its libraries: those are the program's.
  target_include_directories(${module} PRIVATE ${OLVAREN_INCLUDE_DIRS}
    $<TARGET_PROPERTY:${program},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${module} PRIVATE $<TARGET_PROPERTY:${program},COMPILE_DEFINITIONS>)
  target_link_libraries(${module} PRIVATE ${program})
  if(WIN32)
    # A DLL names every DLL it calls: the program (through its import library)
    # and OpenGL's, which olvaren.h gives the effects.
    target_link_libraries(${module} PRIVATE opengl32 glu32)
  endif()
  set_target_properties(${module} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The file names of the archives a target links, through its whole link
# interface: lib<x>.a for -l<x> and plain names.
function(_olvaren_link_archives target out)
  set(seen "")
  set(archives "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(item "${CMAKE_MATCH_1}")
    endif()
    if(item STREQUAL "" OR item MATCHES "^\\$<" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(TARGET ${item})
      get_target_property(type ${item} TYPE)
      get_target_property(imported ${item} IMPORTED)
      if(imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(configs ${item} IMPORTED_CONFIGURATIONS)
        get_target_property(location ${item} IMPORTED_LOCATION)
        foreach(config IN LISTS configs)
          if(NOT location)
            get_target_property(location ${item} IMPORTED_LOCATION_${config})
          endif()
        endforeach()
        if(location)
          get_filename_component(file "${location}" NAME)
          list(APPEND archives "${file}")
        endif()
      elseif(type STREQUAL "STATIC_LIBRARY")
        list(APPEND archives "lib${item}.a")
      endif()
      get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
    elseif(item MATCHES "^-l(.+)$")
      list(APPEND archives "lib${CMAKE_MATCH_1}.a")
    elseif(item MATCHES "^-")
      continue()
    elseif(item MATCHES "[/\\\\]")
      get_filename_component(file "${item}" NAME)
      list(APPEND archives "${file}")
    else()
      list(APPEND archives "lib${item}.a")
    endif()
  endwhile()
  list(REMOVE_DUPLICATES archives)
  set(${out} "${archives}" PARENT_SCOPE)
endfunction()
