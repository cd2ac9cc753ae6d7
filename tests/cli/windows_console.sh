#!/usr/bin/env bash
# The Windows build of quillforge-cli on a console: standard output and error show their Russian
# texts as letters, where UTF-8 bytes written as bytes showed as "������". The console is Wine's, on
# a pseudo-terminal that script(1) gives the program; the parity test checks the bytes of redirected
# output.
# Usage: tests/cli/windows_console.sh WINDOWS_CLI_EXE
# Run from the repository's root with Wine set up (WINEPREFIX, WINELOADER); scripts/test-windows.sh does.
set -euo pipefail

windows_cli=$1
wine=${WINELOADER:?WINELOADER must name the Wine loader}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the terminal was sent, without the console's cursor and erase sequences.
on_console() {
  local log=$work/typescript
  timeout 120 script -qec "$(printf '%q ' "$wine" "$windows_cli" "$@")" "$log" </dev/null >/dev/null 2>&1 || true
  sed -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' -e 's/\r//g' "$log"
}

status=0
expect() {
  local what=$1 text=$2 shown=$3
  if grep -qF -- "$text" <<<"$shown"; then
    echo "ok  $what: $text"
  else
    echo "FAIL $what: «$text» not on the console; it showed:" >&2
    head -c 600 <<<"$shown" >&2
    echo >&2
    status=1
  fi
}

shown=$(on_console recipes --config configs/config.ini)
expect "standard output" "Реагентов: 7" "$shown"
expect "standard output" "Лунный камень (значок moonstone)" "$shown"
shown=$(on_console calc --config configs/config.ini --server Классика --recipe "Посох странника" --done x)
expect "standard error" "--done: «x» — не число" "$shown"
exit "$status"
