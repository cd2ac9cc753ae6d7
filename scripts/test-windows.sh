#!/usr/bin/env bash
# Cross-builds the Windows program (quillforge.exe with the Qt built for MinGW-w64, quillforge-cli
# and every suite) and its zip, and runs it all under Wine in a throw-away Wine prefix on a virtual
# display of its own: the suites (the GUI ones offscreen, the Notepad one on the display), the
# Linux/Windows checker parity, and the unzipped program started for real. Fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# A virtual display for Wine's windows, never the developer's own, for the whole run.
if [ -z "${QF_WINDOWS_TESTS_DISPLAY:-}" ]; then
  QF_WINDOWS_TESTS_DISPLAY=1 exec tests/ui/with_xvfb.sh "$0" "$@"
fi

scripts/setup.sh
export QF_SETUP_DONE=1

started=$SECONDS
zip=$(scripts/build-windows.sh | tail -n 1)

# The zip is built a second time elsewhere to show it is the same (a whole compile without ccache,
# minutes of both cores). It runs beside what follows at the lowest priority: the Wine tests use one
# core at a time and wait on Wine's services, so it takes the other core and the gaps instead of
# minutes of its own. A process group of its own, to end its compilers with this script.
zip_check_log=$(mktemp)
set -m
nice -n 19 tests/install/reproducible_zip_test.sh "$zip" </dev/null >"$zip_check_log" 2>&1 &
zip_check_pid=$!
set +m
stop_zip_check() {
  if [ -n "$zip_check_pid" ]; then
    kill -TERM -- "-$zip_check_pid" 2>/dev/null || true
    wait "$zip_check_pid" 2>/dev/null || true
  fi
  rm -f "$zip_check_log"
}
trap stop_zip_check EXIT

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

stop_all() {
  stop_zip_check
  "$WINESERVER" -k 2>/dev/null || true
  timeout 30 "$WINESERVER" -w 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop_all EXIT
trap "exit 130" INT TERM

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
# Windows' own fonts as Wine has them (Tahoma for the dialogs' "MS Shell Dlg", Debian's fonts-wine):
# Debian's Wine 8 looks for them beside its data folder, where they are not, and would draw the
# windows with whatever the machine has. In C:\windows\Fonts, where Windows keeps its fonts, it
# finds them.
wine_fonts=/usr/share/wine/fonts
[ -f "$wine_fonts/tahoma.ttf" ] || { echo "$wine_fonts/tahoma.ttf is missing: run scripts/setup.sh as root" >&2; exit 1; }
ln -s "$wine_fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
echo "Windows build and Wine prefix ready after $((SECONDS - started)) s"

# QF_WINDOWS_TEST_ROUNDS=N runs the tests N times in a row on the same prefix, to look for flakes.
rounds=${QF_WINDOWS_TEST_ROUNDS:-1}
for round in $(seq "$rounds"); do
  [ "$rounds" -eq 1 ] || echo "Windows tests, round $round of $rounds"
  timeout 900 tests/cli/windows_parity.sh "$linux_cli" build/windows/bin/quillforge-cli.exe
  timeout 600 tests/cli/windows_console.sh build/windows/bin/quillforge-cli.exe
  ctest --test-dir build/windows --output-on-failure --timeout 300
  timeout 900 tests/install/windows_install_test.sh "$zip" "$(scripts/build-qt-mingw.sh --print-prefix)"
done
zip_check_status=0
wait "$zip_check_pid" || zip_check_status=$?
zip_check_pid=
cat "$zip_check_log"
[ "$zip_check_status" -eq 0 ] || exit "$zip_check_status"
echo "Windows tests done after $((SECONDS - started)) s"
