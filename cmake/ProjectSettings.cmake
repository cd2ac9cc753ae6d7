include_guard(GLOBAL)

# One place for the settings every target of the project shares.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Rebuilds of a clone, and of other clones on the machine, take what ccache already compiled.
option(QF_CCACHE "Compile through ccache when it is installed" ON)
if(QF_CCACHE)
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  endif()
endif()

option(QF_WERROR "Treat warnings as errors" OFF)
option(QF_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QF_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)

add_library(qf_settings INTERFACE)
target_compile_features(qf_settings INTERFACE cxx_std_20)
target_compile_options(qf_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  # The calculation's rounding rules are stated operation by operation: no fused multiply-add.
  -ffp-contract=off
  $<$<BOOL:${QF_WERROR}>:-Werror>)
if(WIN32)
  target_compile_definitions(qf_settings INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # Each function and object in a section of its own, so that a link with --gc-sections (the checker's)
  # keeps only what is used.
  target_compile_options(qf_settings INTERFACE -ffunction-sections -fdata-sections)
endif()
if(MINGW)
  # Programs without Qt carry the compiler's runtime (libstdc++, libgcc, winpthread) inside and run
  # from any folder alone. Programs with Qt load the runtime DLLs that Qt's own DLLs need anyway, so
  # the process has one C++ runtime: a target that links Qt says so through the boolean property
  # QF_SHARED_RUNTIME, which its Qt-using dependencies pass on (COMPATIBLE_INTERFACE_BOOL).
  target_link_options(qf_settings INTERFACE $<$<NOT:$<BOOL:$<TARGET_PROPERTY:QF_SHARED_RUNTIME>>>:-static>)
  # What players download is rebuilt bit for bit from the same commit anywhere: no link time in the
  # executables, and the clone's and the build's folders written . and build in every path the
  # compiler keeps. GCC tries the last map first, so the build folder inside the clone goes second.
  target_link_options(qf_settings INTERFACE -Wl,--no-insert-timestamp)
  target_compile_options(qf_settings INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                                               -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
endif()

if(QF_SANITIZE)
  target_compile_options(qf_settings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(qf_settings INTERFACE -fsanitize=address,undefined)
endif()

if(QF_SANITIZE_THREAD)
  if(QF_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: choose one")
  endif()
  target_compile_options(qf_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(qf_settings INTERFACE -fsanitize=thread)
endif()
