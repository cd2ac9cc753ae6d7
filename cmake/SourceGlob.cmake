# Each folder of the core library takes its own sources; files ending in _win or _posix are the two
# implementations of one platform service, and only the one for the target platform is built.
function(qf_add_folder_sources target)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.(cpp|h)$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.(cpp|h)$")
  endif()
  target_sources(${target} PRIVATE ${sources})
endfunction()
