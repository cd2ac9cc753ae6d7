include_guard(GLOBAL)

# Each floor (cmake/Floors.cmake) builds one static library, qf_<folder>, that names only the floor
# beneath it, so the libraries' order on the link line and the include check (cmake/CheckLayers.cmake)
# both refuse code that reaches up.
include(${CMAKE_CURRENT_LIST_DIR}/Floors.cmake)

# A folder's own sources; files ending in _win or _posix are the two implementations of one platform
# service, and only the one for the target platform is built.
function(qf_folder_sources out_var)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.(cpp|h)$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.(cpp|h)$")
  endif()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# The library of the calling folder, on the libraries given after its name.
function(qf_add_floor_library folder)
  qf_folder_sources(sources)
  add_library(qf_${folder} STATIC ${sources})
  target_include_directories(qf_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(qf_${folder} PUBLIC qf_settings ${ARGN})
  add_dependencies(qf_${folder} qf_layer_check)
endfunction()
