# Runs the include check (cmake/CheckLayers.cmake) on small trees made here and fails unless it
# accepts the sound one and refuses each that reaches up, naming the file.
# Usage: cmake -DQF_CHECK_SCRIPT=<CheckLayers.cmake> -DQF_SCRATCH=<empty folder> -P check_layers_test.cmake

set(failures)

# Case: a name, the tree as path=include pairs, and the file the check must name ("" for none).
function(check_tree name expected)
  set(root ${QF_SCRATCH}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(entry ${ARGN})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 header)
    file(APPEND ${root}/${path} "#include \"${header}\"\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DQF_SOURCE_DIR=${root} -P ${QF_CHECK_SCRIPT}
                  RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      list(APPEND failures "${name}: refused a sound tree: ${said}")
    endif()
  elseif(status EQUAL 0)
    list(APPEND failures "${name}: accepted ${expected}")
  elseif(NOT said MATCHES "  ${expected}: #include")
    list(APPEND failures "${name}: did not name ${expected}: ${said}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

check_tree(sound ""
  calc/Search.cpp=recipes/Recipe.h calc/Search.cpp=platform/Files.h calc/Search.cpp=calc/Search.h
  ui/Window.cpp=core/Logic.h cli/main.cpp=calc/Search.h calc/words/Text.cpp=support/Text.h)
check_tree(up_a_floor calc/Search.cpp calc/Search.cpp=core/Logic.h)
check_tree(in_a_sub_folder calc/words/Text.cpp calc/words/Text.cpp=ui/Window.h)
check_tree(ground_floor platform/Files.cpp platform/Files.cpp=support/Text.h)
check_tree(header_up recipes/Recipe.h recipes/Recipe.h=calc/Search.h)
check_tree(tops_apart ui/Window.cpp ui/Window.cpp=cli/Output.h)

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "the include check refuses every tree that reaches up")
