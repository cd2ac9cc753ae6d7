include_guard(GLOBAL)

# CLI11 and nlohmann-json, as the imported targets their packages define: from Debian's packages on
# Linux, and for the cross-build from copies of the same headers in the build folder (they are
# header-only and portable, but the host's /usr/include must not reach the target's compiler).
if(CMAKE_CROSSCOMPILING)
  set(qf_header_only_dir ${CMAKE_BINARY_DIR}/header-only-include)
  foreach(library CLI nlohmann)
    if(NOT EXISTS /usr/include/${library})
      message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/setup.sh")
    endif()
    file(COPY /usr/include/${library} DESTINATION ${qf_header_only_dir})
  endforeach()
  add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(CLI11::CLI11 nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${qf_header_only_dir}
    INTERFACE_INCLUDE_DIRECTORIES ${qf_header_only_dir})
else()
  find_package(CLI11 CONFIG REQUIRED)
  find_package(nlohmann_json 3 CONFIG REQUIRED)
endif()
