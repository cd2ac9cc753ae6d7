# The Windows cross-build takes its Qt from the cache folder that scripts/build-qt-mingw.sh fills,
# unless QF_QT_MINGW_PREFIX names another Qt built for MinGW-w64. That Qt's host tools (moc, uic,
# rcc) are the build machine's own Qt of the same version.
set(QF_QT_MINGW_PREFIX "" CACHE PATH "Qt built for MinGW-w64 (empty: the folder scripts/build-qt-mingw.sh builds)")

set(qf_qt_script ${PROJECT_SOURCE_DIR}/scripts/build-qt-mingw.sh)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qf_qt_script})
if(QF_QT_MINGW_PREFIX)
  set(qf_qt_prefix ${QF_QT_MINGW_PREFIX})
else()
  execute_process(COMMAND bash ${qf_qt_script} --print-prefix
                  OUTPUT_VARIABLE qf_qt_prefix OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT EXISTS ${qf_qt_prefix}/.complete)
    message(FATAL_ERROR "Qt for MinGW-w64 is not built yet: run scripts/build-qt-mingw.sh (about half an "
                        "hour), or configure with -DQF_BUILD_GUI=OFF for the part without Qt.")
  endif()
endif()

# As Qt's own cross-building toolchain file does: the Qt folder is one more root of the target's tree.
list(PREPEND CMAKE_FIND_ROOT_PATH ${qf_qt_prefix})
list(PREPEND CMAKE_PREFIX_PATH ${qf_qt_prefix})
set(QT_HOST_PATH /usr)
set(Qt6HostInfo_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo)

# qf_mingw_runtime_files(<out-var> <Qt target>...): the DLLs of these Qt targets as "<folder>|<file>"
# entries: the Qt libraries in the program's own folder, each plugin in the folder of its kind
# (platforms/, styles/), where Qt looks for plugins beside the program.
function(qf_mingw_runtime_files out)
  set(files)
  foreach(target IN LISTS ARGN)
    get_target_property(dll ${target} IMPORTED_LOCATION_RELEASE)
    if(NOT dll)
      get_target_property(dll ${target} IMPORTED_LOCATION)
    endif()
    get_target_property(type ${target} TYPE)
    set(folder .)
    if(type STREQUAL "MODULE_LIBRARY")
      get_filename_component(folder ${dll} DIRECTORY)
      get_filename_component(folder ${folder} NAME)
    endif()
    list(APPEND files "${folder}|${dll}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# qf_mingw_compiler_runtime(<out-var>): the compiler's runtime DLLs that Qt's DLLs load, as entries
# of the same kind.
function(qf_mingw_compiler_runtime out)
  set(files)
  foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${dll}" OR NOT EXISTS "${dll}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${name} is")
    endif()
    file(REAL_PATH ${dll} dll)
    list(APPEND files ".|${dll}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# qf_add_mingw_runtime_target(<name> <entry>...): a target that copies the entries beside the built
# programs, so that they run from the build tree under Wine as they run installed.
function(qf_add_mingw_runtime_target name)
  set(outputs)
  foreach(entry IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 dll)
    set(dir ${QF_RUNTIME_DIR})
    if(NOT folder STREQUAL ".")
      string(APPEND dir /${folder})
    endif()
    get_filename_component(file ${dll} NAME)
    add_custom_command(OUTPUT ${dir}/${file}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
                       COMMAND ${CMAKE_COMMAND} -E copy ${dll} ${dir}/${file}
                       DEPENDS ${dll} VERBATIM)
    list(APPEND outputs ${dir}/${file})
  endforeach()
  add_custom_target(${name} DEPENDS ${outputs})
endfunction()
