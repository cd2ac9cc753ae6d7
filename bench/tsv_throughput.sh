#!/bin/sh
# How long `quillforge-cli calc --format tsv` takes to write a whole list, against a program that
# writes the same bytes from one buffer (quillforge_tsv_reference): both whole processes, timed side
# by side by hyperfine, output to /dev/null. Prints the ratio per case.
#
#   bench/tsv_throughput.sh [--quick] [BUILD_DIR]
#
# BUILD_DIR defaults to build/bench, configured and built here with the bench preset. --quick leaves
# out the lists from 68 % (16 million rows, half a gigabyte each) and runs fewer rounds.
set -eu

cd "$(dirname "$0")/.."
quick=0
if [ "${1:-}" = "--quick" ]; then
    quick=1
    shift
fi
build=${1:-build/bench}
if [ "$build" = build/bench ]; then
    cmake --preset bench >/dev/null
    cmake --build --preset bench -j 4 --target quillforge-cli quillforge_tsv_reference >/dev/null
fi
cli=$build/bin/quillforge-cli
reference=$build/bin/quillforge_tsv_reference
config=bench/tsv_throughput.ini
for tool in "$cli" "$reference"; do
    [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# name|recipe|arguments after the recipe
cases='six 85|Шесть|--done 85
six 85 --all|Шесть|--done 85 --all
six at 10, 85|Шесть по 10|--done 85
six at 10, 85 --all|Шесть по 10|--done 85 --all
five of 1, 60 --all|Пять единиц|--done 60 --all'
if [ "$quick" = 0 ]; then
    cases="$cases
six 68|Шесть|--done 68
six 68 --all|Шесть|--done 68 --all"
fi

printf '%-22s %10s %12s %12s %7s\n' case rows reference quillforge ratio
echo "$cases" | while IFS='|' read -r name recipe arguments; do
    expected=$work/expected.tsv
    # shellcheck disable=SC2086 # the arguments are words
    "$cli" calc --config "$config" --server S --recipe "$recipe" $arguments --format tsv >"$expected"
    rows=$(($(wc -l <"$expected") - 1))
    case $rows in
    *[0-9][0-9][0-9][0-9][0-9][0-9][0-9]) runs=5 ;;
    *) runs=20 ;;
    esac
    [ "$quick" = 1 ] && runs=10
    hyperfine -N --style none --warmup 2 --runs "$runs" --output null --export-csv "$work/times.csv" \
        "$reference $expected" \
        "$cli calc --config $config --server S --recipe '$recipe' $arguments --format tsv" \
        >/dev/null 2>"$work/hyperfine.err" || { cat "$work/hyperfine.err" >&2; exit 1; }
    # Columns from the end: command, mean, stddev, median, user, system, min, max.
    means=$(awk -F, 'NR > 1 { print $(NF - 6) }' "$work/times.csv" | tr '\n' ' ')
    # shellcheck disable=SC2086 # two numbers
    set -- $means
    awk -v name="$name" -v rows="$rows" -v a="$1" -v b="$2" \
        'BEGIN { printf "%-22s %10d %9.1f ms %9.1f ms %6.1fx\n", name, rows, a * 1000, b * 1000, b / a }'
    rm -f "$expected"
done
