#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 and leaves the portable program folder
# build/windows/dist/quillforge/ and its zip build/windows/quillforge-<version>-windows-x64.zip.
# Unzipped anywhere, the folder runs on a bare Windows: Qt's DLLs and the compiler's runtime are in
# it. Qt for MinGW-w64 is built first when the cache has none (scripts/build-qt-mingw.sh, about half
# an hour once). The same commit gives the same zip, byte for byte: its SHA-256 is printed and written
# beside it (<zip>.sha256). Prints the zip's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything but the zip's path goes to standard error, so a caller that takes the path still shows
# the build as it goes.
{
  scripts/setup.sh
  export QF_SETUP_DONE=1
  scripts/build-qt-mingw.sh >/dev/null
  cmake --preset windows
  rm -f build/windows/quillforge-*-windows-x64.zip
  cmake --build --preset windows --target windows_zip
} >&2
zips=(build/windows/quillforge-*-windows-x64.zip)
[ -f "${zips[0]}" ] || { echo "build-windows: no zip was made" >&2; exit 1; }
echo "build-windows: $(cat "${zips[0]}.sha256")" >&2
echo "${zips[0]}"
