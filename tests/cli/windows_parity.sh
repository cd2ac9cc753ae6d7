#!/usr/bin/env bash
# Runs the Linux and the Windows build of quillforge-cli on the same inputs and fails unless standard
# output, standard error and the exit status are the same byte for byte.
# Usage: tests/cli/windows_parity.sh LINUX_CLI WINDOWS_CLI_EXE
# Run from the repository's root with Wine set up (WINEPREFIX, WINELOADER); scripts/test-windows.sh does.
set -euo pipefail

linux_cli=$1
windows_cli=$2
wine=${WINELOADER:?WINELOADER must name the Wine loader}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both sides get the same arguments, relative to the repository, so any path they print is the same.
# A copy of the shipped configuration under a Cyrillic name checks that non-ASCII arguments reach the
# program intact on Windows.
extra=build/windows/parity
rm -rf "$extra"
mkdir -p "$extra"
cp configs/config.ini "$extra/конфигурация.ini"

configs=(configs/config.ini "$extra/конфигурация.ini")
shopt -s nullglob
configs+=(tests/data/*.ini)
shopt -u nullglob

# One run is one entry: its arguments joined by the unit separator, so that names may hold blanks.
cases=()
add() {
  local IFS=$'\x1f'
  cases+=("$*")
}
for config in "${configs[@]}"; do
  add check --config "$config"
  add recipes --config "$config"
  add recipes --format tsv --config "$config"
done
add check --config tests/data/no-such-file.ini
add check --config tests/data
add recipes --format xml --config configs/config.ini

# The calculation on every recipe of every configuration that has recipes, with the options that
# change what is printed: the extended-precision sums and the number formatting must agree too.
for config in "${configs[@]}"; do
  while IFS=$'\t' read -r kind name server _; do
    [ "$kind" = recipe ] || continue
    add calc --config "$config" --server "$server" --recipe "$name"
    add calc --config "$config" --server "$server" --recipe "$name" --done 37.5 --all --format tsv
    add calc --config "$config" --server "$server" --recipe "$name" --done 99.99 --limit 3 --sort loss:desc --sort cost
    add calc --config "$config" --server "$server" --recipe "$name" --done 37.5 --have 5 --top 3 --sort cost --format json
  done < <("$linux_cli" recipes --format tsv --config "$config" 2>/dev/null || true)
done
add calc --config configs/config.ini --server "no such server" --recipe "no such recipe"
add calc --config configs/config.ini --server x --recipe y --done 1,5
add calc --config configs/config.ini --server x --recipe y --done 7,5x
add calc --config configs/config.ini --server x --recipe y --have -1
# A lone "-" and a negative number reach --price as its values, on Windows too.
add calc --config tests/data/calc_examples.ini --server Примеры --recipe "Шесть и пять" --done 90 --all --price - --price -5 --sort cost
add calc --config tests/data/calc_examples.ini --server Примеры --recipe "Три десятых" --done 95 --price -1 --price - --have 2 --top 3 --sort cost --format json
add calc --config configs/config.ini --server x --recipe y --price 1,5
add calc --config configs/config.ini --server x --recipe y --price -5 -6
add calc --config configs/config.ini --server x
add frobnicate
add calc --config tests/data/no-such-file.ini --server x --recipe y

wine_line='^[0-9a-f]{4}:(err|fixme|warn|trace):'
failed=0
for case in "${cases[@]}"; do
  IFS=$'\x1f' read -r -a args <<<"$case"
  set +e
  LC_ALL=C.UTF-8 "$linux_cli" "${args[@]}" </dev/null >"$work/linux.out" 2>"$work/linux.err"
  linux_status=$?
  # Wine's own errors are on, so that a run Wine ends on its own says why; its lines ("0024:err:...")
  # are taken out of the program's standard error before the comparison and shown on a difference.
  WINEDEBUG=-all,err+all LC_ALL=C.UTF-8 "$wine" "$windows_cli" "${args[@]}" </dev/null \
    >"$work/windows.out" 2>"$work/windows.all"
  windows_status=$?
  # (grep would end an unfinished last line, so the bytes are left alone unless Wine spoke.)
  if grep -q -E "$wine_line" "$work/windows.all"; then
    grep -E -v "$wine_line" "$work/windows.all" >"$work/windows.err"
    grep -E "$wine_line" "$work/windows.all" >"$work/wine.err"
  else
    mv "$work/windows.all" "$work/windows.err"
    : >"$work/wine.err"
  fi
  set -e
  problems=()
  [ "$linux_status" = "$windows_status" ] || problems+=("exit status $linux_status (Linux) vs $windows_status (Windows)")
  cmp -s "$work/linux.out" "$work/windows.out" || problems+=("standard output")
  cmp -s "$work/linux.err" "$work/windows.err" || problems+=("standard error")
  if [ ${#problems[@]} -gt 0 ]; then
    failed=$((failed + 1))
    echo "DIFFERS: quillforge-cli ${args[*]}: ${problems[*]}"
    for stream in out err; do
      if ! cmp -s "$work/linux.$stream" "$work/windows.$stream"; then
        diff <(od -c "$work/linux.$stream") <(od -c "$work/windows.$stream") | head -20 || true
      fi
    done
    if [ -s "$work/wine.err" ]; then
      echo "Wine said:"
      head -20 "$work/wine.err"
    fi
  fi
done

echo "Windows parity of quillforge-cli: $((${#cases[@]} - failed)) of ${#cases[@]} runs identical"
rm -rf "$extra"
[ "$failed" -eq 0 ]
