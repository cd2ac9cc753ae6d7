#!/usr/bin/env bash
# Runs the suite of context menus opened with Shift+F10 typed on the X server (WineKeyboard_win_test)
# under Wine with the windows platform, at 96 and at 144 DPI (150 %), on the display of DISPLAY, which
# should be one of its own (with_xvfb.sh): the display gets a Russian keyboard, as the players have,
# and xdotool types into whatever window is there. Wine draws the suite's window frame itself, as in
# a Wine desktop or with the window manager's control turned off in winecfg: Wine then handles the
# window's menu mode itself, where Shift+F10 went wrong.
# Usage: wine_keyboard_test.sh <Wine loader> <suite .exe>
# In the Wine prefix of WINEPREFIX, as scripts/test-windows.sh sets it up; the display is set back to
# 96 DPI afterwards.
set -euo pipefail

wine=$1
suite=$2
: "${DISPLAY:?DISPLAY must name the display to type on}"
for tool in xdotool setxkbmap; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done
scratch=$(mktemp -d)

reg_add() {
  timeout 60 "$wine" reg add "$@" /f </dev/null >/dev/null 2>&1 || { echo "cannot write the registry: $*" >&2; exit 1; }
}
set_dpi() {
  reg_add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1"
}
finish() {
  set_dpi 96
  rm -rf "$scratch"
}
trap finish EXIT
trap "exit 130" INT TERM

# The suite starts this with a file to leave behind and xdotool's arguments: Wine does not wait for
# programs of the build machine, so the file says when xdotool is done, and how it ended.
cat >"$scratch/xkeys.sh" <<'EOF'
done=$1
shift
status=0
xdotool "$@" || status=$?
echo "$status" >"$done"
EOF

# On Xvfb's own US layout xdotool gives a Cyrillic letter a spare key for the moment of the press,
# and Wine, which reads the layout once at its start, would not know that key.
setxkbmap -layout ru
# For this program alone: windows whose frames Wine draws, not the window manager.
reg_add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$suite")\\X11 Driver" /v Managed /t REG_SZ /d N

failed=0
for dpi in 96 144; do
  echo "Shift+F10 under Wine at $dpi DPI"
  set_dpi "$dpi"
  # Wine hides QT_ variables of the build machine from Windows programs but for those written with
  # WINE in front; the test log goes to the console instead of the debugger's output. Should
  # anything else hold the suite where no check runs, Qt's watchdog ends it after a minute (a run
  # takes a second or two).
  WINEQT_FORCE_STDERR_LOGGING=1 QTEST_FUNCTION_TIMEOUT=60000 QF_XKEYS="$scratch/xkeys.sh" \
    "$wine" "$suite" -platform windows </dev/null || failed=1
done
exit "$failed"
