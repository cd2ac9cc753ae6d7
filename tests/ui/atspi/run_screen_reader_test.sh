#!/usr/bin/env bash
# The screen reader test on buses of its own, on the display of DISPLAY (tests/ui/with_xvfb.sh gives
# it one): a private D-Bus session bus (dbus-run-session) on which the accessibility bus and its
# registry start when the program first asks for them. Each ends with the test, so nothing of the
# machine's own session is used or left behind.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
: "${DISPLAY:?DISPLAY must name an X display}"
exec dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$program"
