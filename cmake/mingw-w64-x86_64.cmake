# Cross-build for 64-bit Windows with Debian's MinGW-w64 (package g++-mingw-w64-x86-64-posix).
# The posix flavour gives std::thread and std::mutex through winpthreads, which the win32 flavour lacks.
#
# scripts/build-qt-mingw.sh writes the same compiler settings out for the Qt it builds, on purpose:
# they are part of that Qt's cache key, which then does not change with the rest of this file (the
# Wine emulator, the resource flags). A change to the compilers belongs in both places.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QF_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QF_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QF_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QF_MINGW_TRIPLET}-windres)

# Look for libraries and headers only in the target's tree, never in the build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${QF_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The version resource is UTF-8 text.
set(CMAKE_RC_FLAGS_INIT "-c 65001")

# Test executables are started through Wine when ctest runs them on the build machine.
find_program(QF_WINE_LOADER NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QF_WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QF_WINE_LOADER})
endif()
