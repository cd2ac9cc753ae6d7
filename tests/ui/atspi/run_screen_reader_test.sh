#!/usr/bin/env bash
# The screen reader test on a display and buses of its own: Xvfb (xvfb-run), and a private D-Bus
# session bus (dbus-run-session) on which the accessibility bus and its registry start when the
# program first asks for them. Each ends with the test, so nothing of the machine's own session is
# used or left behind.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$program"
