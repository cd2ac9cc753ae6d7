#!/usr/bin/env bash
# Checks the sources' formatting, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, then the suites again with ThreadSanitizer, the fuzzers briefly, and the Windows
# program under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

# The window's packages and every test's (scripts/run.sh installs the window's alone).
scripts/setup.sh
export QF_SETUP_DONE=1

# The sources as .clang-format lays them out, before anything is built.
scripts/check-format.sh

# Qt for MinGW-w64 (half an hour on a fresh machine, nothing once cached) is built in the background at
# the lowest priority while the Linux part runs: it then takes only the time the Linux part leaves idle
# (its single-threaded steps, the download of Qt's source), and the Windows part below waits for it
# (the Qt script's lock). Its own progress goes to a log; a failure there is reported by the Windows
# part, which builds again where this stopped.
qt_log=build/qt-mingw-background.log
mkdir -p build
# A process group of its own, to end the whole build (Ninja and its compilers) with this script.
set -m
nice -n 19 scripts/build-qt-mingw.sh </dev/null >"$qt_log" 2>&1 &
qt_pid=$!
set +m
echo "Qt for MinGW-w64: built or found in the background (log: $qt_log)"
stop_qt_build() {
  if [ -n "$qt_pid" ]; then
    kill -TERM -- "-$qt_pid" 2>/dev/null || true
    wait "$qt_pid" 2>/dev/null || true
  fi
}
trap stop_qt_build EXIT

cmake --preset debug-asan
cmake --build --preset debug-asan
ctest --preset debug-asan
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan
scripts/fuzz.sh

# From here on the Qt build is what everything waits for: back to the normal priority (which only
# root may give back; elsewhere it goes on as it is).
renice -n 0 -g "$qt_pid" >/dev/null 2>&1 || true
qt_status=0
wait "$qt_pid" || qt_status=$?
sed 's/^/  (background) /' "$qt_log"
if [ "$qt_status" -ne 0 ]; then
  echo "Qt for MinGW-w64 failed in the background; the Windows part builds it again where it stopped"
fi
qt_pid=
scripts/test-windows.sh
