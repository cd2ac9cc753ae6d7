# Runs at install time on Windows and makes the program directory self-contained. windeployqt brings
# Qt's libraries and plugins; the libraries that those and the executables need in turn (the
# compiler's runtime and what Qt itself is built on) are found through their import tables in the
# directories of QF_DLL_DIRS. Windows' own libraries stay out.
set(qf_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(QF_WINDEPLOYQT)
  execute_process(COMMAND "${QF_WINDEPLOYQT}" --no-translations "${qf_dir}/quillforge.exe"
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  message(WARNING "windeployqt was not found: Qt's libraries and plugins must be copied beside quillforge.exe")
endif()

file(GLOB qf_executables "${qf_dir}/*.exe")
file(GLOB_RECURSE qf_libraries "${qf_dir}/*.dll")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${qf_executables}
  LIBRARIES ${qf_libraries}
  DIRECTORIES ${QF_DLL_DIRS}
  RESOLVED_DEPENDENCIES_VAR qf_found
  UNRESOLVED_DEPENDENCIES_VAR qf_missing
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  POST_EXCLUDE_REGEXES "[/\\\\][Ww][Ii][Nn][Dd][Oo][Ww][Ss][/\\\\]")
foreach(dll IN LISTS qf_found)
  get_filename_component(dll_dir "${dll}" DIRECTORY)
  if(NOT dll_dir STREQUAL qf_dir)
    file(INSTALL "${dll}" DESTINATION "${qf_dir}")
  endif()
endforeach()
if(qf_missing)
  message(WARNING "Libraries not found for the program directory: ${qf_missing}")
endif()
