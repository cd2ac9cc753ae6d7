#!/usr/bin/env bash
# Builds the program (Release) and starts it with the shipped sample configuration. Only the window is
# built: the checker and the test programs are left to scripts/test.sh, and so are the packages only the
# tests need (Wine, MinGW-w64, Clang, Xvfb, Orca, ...).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh window

cmake --preset release
cmake --build --preset release --target quillforge

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): the window cannot open here." >&2
  echo "Start it on a desktop, or under a virtual one: xvfb-run build/release/bin/quillforge" >&2
  exit 1
fi
exec build/release/bin/quillforge
