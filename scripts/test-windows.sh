#!/usr/bin/env bash
# Cross-builds the Qt-free core, quillforge-cli and their tests for Windows with MinGW-w64 and runs
# them under Wine, headless, in a throw-away Wine prefix. Also checks that the Windows checker
# prints exactly what the Linux one prints. Fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

started=$SECONDS
cmake --preset windows
cmake --build --preset windows

# The Linux checker the Windows one is compared with: the one scripts/test.sh has just built (this
# only checks it is current), or the one QF_LINUX_CLI names.
linux_cli=${QF_LINUX_CLI:-}
if [ -z "$linux_cli" ]; then
  linux_cli=build/debug-asan/bin/quillforge-cli
  [ -f build/debug-asan/build.ninja ] || cmake --preset debug-asan
  cmake --build --preset debug-asan --target quillforge-cli
fi

# Debian's wine64 package has the 64-bit loader and server here; /usr/bin/wine comes only with the
# optional wine package.
export WINELOADER=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver
for tool in "$WINELOADER" "$WINESERVER"; do
  [ -x "$tool" ] || { echo "Wine is missing ($tool): install the wine64 package" >&2; exit 1; }
done
WINEPREFIX=$(mktemp -d)
export WINEPREFIX
# No messages from Wine itself, no window, and no offer to install Mono or Gecko.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

stop_wine() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap stop_wine EXIT
trap "exit 130" INT TERM

# One prefix and one server for every run below, kept alive between programs. The server goes
# first: Wine's background services then start with wineboot, on its closed output, and never hold
# the pipes of a test run open.
"$WINESERVER" -p
"$WINELOADER" wineboot --init </dev/null >/dev/null 2>&1
echo "Windows build and Wine prefix ready after $((SECONDS - started)) s"

tests/cli/windows_parity.sh "$linux_cli" build/windows/bin/quillforge-cli.exe
ctest --test-dir build/windows --output-on-failure --timeout 300
