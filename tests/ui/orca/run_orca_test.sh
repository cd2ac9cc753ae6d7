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
# A runtime folder of the test's own for the buses: the accessibility bus's launcher names its socket
# after the display number in XDG_RUNTIME_DIR, or in ~/.cache without one, so tests run side by side
# (or one after another on a display number just freed) would share one path, and the bus of a test
# that ends unlinks it under the next.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# Orca is Debian's Python program: Debian's own interpreter, whatever python3 comes first on PATH.
XDG_RUNTIME_DIR=$runtime dbus-run-session -- /usr/bin/python3 "$here/orca_test.py" "$@"
