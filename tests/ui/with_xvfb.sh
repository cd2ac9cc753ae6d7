#!/usr/bin/env bash
# Runs a command on an X display of its own (the X tests, and the whole Windows test run): Xvfb
# chooses a free display number itself (-displayfd) and says it once it accepts connections, and the
# server is gone before this returns, so the next run finds its number free. (xvfb-run -a guesses a
# number from lock files, and leaves the server shutting down while the next run takes the same
# number.) -noreset: by default the server resets whenever its last client leaves, and a client that
# connects during the reset is refused. AT-SPI's bus launcher connects only to leave a property on the
# root window, so the program started beside it failed to connect about one run in twenty.
# Usage: with_xvfb.sh COMMAND [ARG...]
set -euo pipefail

scratch=$(mktemp -d)
xvfb_pid=
stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap stop EXIT
trap "exit 130" INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb gave no display in 30 s" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$scratch/display")
export DISPLAY
status=0
"$@" || status=$?
if [ "$status" -ne 0 ] && [ -s "$scratch/xvfb.log" ]; then
  echo "with_xvfb: the display was $DISPLAY; Xvfb said:" >&2
  cat "$scratch/xvfb.log" >&2
fi
exit "$status"
