# olvaren_add_demo(<name> <source>...): a demo made with the player kit, as two
# targets from the same sources.
# - <name>: the program viewers get, one executable with the engine linked in;
#   it loads nothing at run time, except in the demo maker's mode below.
# - <name>-effects: the same sources as a module beside the program. The
#   program started with --dev watches it; when it is rebuilt (cmake --build in
#   another terminal, or an editor's build), the running demo loads it, swaps in
#   its effect types, score and data list and replays to the same second.
# The module uses the program's engine (the program exports its symbols): its
# own symbols stay inside it but for the entry point OV_DEMO defines. One of
# the sources must hold OV_DEMO(describe).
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

  add_library(${name}-effects MODULE ${ARGN})
  target_compile_features(${name}-effects PRIVATE cxx_std_17)
  # The kit's headers and definitions, not its libraries: those are the program's.
  target_include_directories(${name}-effects PRIVATE ${OLVAREN_INCLUDE_DIRS}
    $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name}-effects PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
  target_link_libraries(${name}-effects PRIVATE ${name})
  set_target_properties(${name}-effects PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY "$<TARGET_FILE_DIR:${name}>")
endfunction()
