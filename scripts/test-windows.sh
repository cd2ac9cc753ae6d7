#!/usr/bin/env bash
# Cross-builds the Windows program (quillforge.exe with the Qt built for MinGW-w64, quillforge-cli
# and every suite) and its zip, and runs it all under Wine in a throw-away Wine prefix on a virtual
# display of its own: the suites (the GUI ones offscreen, the Notepad one on the display), the
# Linux/Windows checker parity, and the unzipped program started for real. Fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export QF_SETUP_DONE=1

started=$SECONDS
zip=$(scripts/build-windows.sh | tail -n 1)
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
for tool in "$WINELOADER" "$WINESERVER" "$(command -v Xvfb || echo Xvfb)"; do
  [ -x "$tool" ] || { echo "$tool is missing: run scripts/setup.sh as root" >&2; exit 1; }
done
scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix
mkdir "$WINEPREFIX"
# No messages from Wine itself, no offer to install Mono or Gecko.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

xvfb_pid=
stop_all() {
  "$WINESERVER" -k 2>/dev/null || true
  timeout 30 "$WINESERVER" -w 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap stop_all EXIT
trap "exit 130" INT TERM

# A virtual display for Wine's windows, never the developer's own: Xvfb picks a free display number
# and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb gave no display in 30 s" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$scratch/display")

# One prefix and one server for every run below, kept alive between programs. The server goes
# first: Wine's background services then start with wineboot, on its closed output, and never hold
# the pipes of a test run open. A program that crashes ends at once instead of waiting in Wine's
# crash dialog.
"$WINESERVER" -p
timeout 300 "$WINELOADER" wineboot --init </dev/null >/dev/null 2>&1
# Making the prefix leaves two service managers running, and Wine's RPC service then never reports
# as started: every program that sets up COM (Qt's Windows plugin does, offscreen too) waits 10 s for
# it at its start and 10 s at its end. The server and its services started once more on the finished
# prefix give one manager, and the service starts at once.
"$WINESERVER" -k
timeout 30 "$WINESERVER" -w
"$WINESERVER" -p
timeout 300 "$WINELOADER" wineboot </dev/null >/dev/null 2>&1
timeout 60 "$WINELOADER" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  </dev/null >/dev/null 2>&1
echo "Windows build and Wine prefix ready after $((SECONDS - started)) s"

tests/install/reproducible_zip_test.sh "$zip"
timeout 900 tests/cli/windows_parity.sh "$linux_cli" build/windows/bin/quillforge-cli.exe
ctest --test-dir build/windows --output-on-failure --timeout 300
timeout 900 tests/install/windows_install_test.sh "$zip" "$(scripts/build-qt-mingw.sh --print-prefix)"
echo "Windows tests done after $((SECONDS - started)) s"
