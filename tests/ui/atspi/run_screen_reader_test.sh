#!/usr/bin/env bash
# The screen reader test on buses of its own, on the display of DISPLAY (tests/ui/with_xvfb.sh gives
# it one): a private D-Bus session bus (dbus-run-session) on which the accessibility bus and its
# registry start when the program first asks for them. Each ends with the test, so nothing of the
# machine's own session is used or left behind. With QF_WINDOW_MANAGER (a command, such as openbox),
# that window manager runs on the display for the test: the window is then placed, framed and
# given the keyboard as on a desktop, where without one the X server gives the keys to the window
# under the pointer.
set -euo pipefail
program=$1
cli=$2
here=$(cd "$(dirname "$0")" && pwd)
: "${DISPLAY:?DISPLAY must name an X display}"
manager_pid=
# A runtime folder of the test's own for the buses: the accessibility bus's launcher names its socket
# after the display number in XDG_RUNTIME_DIR, or in ~/.cache without one, so tests run side by side
# (or one after another on a display number just freed) would share one path, and the bus of a test
# that ends unlinks it under the next.
runtime=$(mktemp -d)
stop_manager() {
  if [ -n "$manager_pid" ]; then
    kill "$manager_pid" 2>/dev/null || true
    wait "$manager_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap stop_manager EXIT
if [ -n "${QF_WINDOW_MANAGER:-}" ]; then
  "$QF_WINDOW_MANAGER" >/dev/null 2>&1 &
  manager_pid=$!
  # It has taken the display once it owns the window manager's selection of the screen.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
# A Russian keyboard, as the program's players have: the keys the test types (У, П, Alt+Ф) are then on
# the keyboard. On Xvfb's own US layout xdotool gives a Cyrillic letter a spare key for the moment of
# the press and takes it back at once, and a program that reads the key after that reads nothing.
setxkbmap -layout ru
XDG_RUNTIME_DIR=$runtime dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$program" "$cli"
