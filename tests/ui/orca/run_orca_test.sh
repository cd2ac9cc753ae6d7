#!/usr/bin/env bash
# The Orca test on buses of its own, on the display of DISPLAY (tests/ui/with_xvfb.sh gives it one):
# a private D-Bus session bus (dbus-run-session), on which the accessibility bus and its registry
# start when first asked for, and a Russian keyboard, as the AT-SPI test has them. Everything else
# (speech-dispatcher, the window manager, the program, Orca, their settings and the locale) the
# Python script starts in a folder of its own and ends.
# Usage: run_orca_test.sh PROGRAM CONFIG TRANSCRIPT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${DISPLAY:?DISPLAY must name an X display}"
setxkbmap -layout ru
# Orca is Debian's Python program: Debian's own interpreter, whatever python3 comes first on PATH.
exec dbus-run-session -- /usr/bin/python3 "$here/orca_test.py" "$@"
