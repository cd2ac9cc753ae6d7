#!/bin/sh
# Whether two builds of quillforge-cli print the same bytes for the whole lists of
# bench/tsv_throughput.sh, in every format, with and without --all, after sorts and with a stock:
# what a change to the speed of the listing must keep.
#
#   bench/same_output.sh OLD_CLI NEW_CLI [--quick]
#
# --quick leaves out the lists from 68 % (16 million rows).
set -eu

[ $# -ge 2 ] || { echo "usage: $0 OLD_CLI NEW_CLI [--quick]" >&2; exit 2; }
old=$1
new=$2
quick=${3:-}
config=$(cd "$(dirname "$0")" && pwd)/tsv_throughput.ini
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# recipe|arguments after the recipe; each runs in tsv, text and json unless it names a format.
cases='Шесть|--done 85
Шесть|--done 85 --all
Шесть по 10|--done 85
Шесть по 10|--done 85 --all
Пять единиц|--done 60
Пять единиц|--done 60 --all
Шесть|--done 85 --all --sort cost
Шесть|--done 85 --sort loss:desc --sort reg:5
Шесть|--done 85 --all --sort total:desc --sort reg:0 --sort cost:desc
Шесть|--done 85 --all --have 40 --have 0 --have 0 --have 3 --have 0 --have 100
Шесть|--done 85 --have 40 --have 0 --have 0 --have 3 --have 0 --have 100 --sort cost
Шесть по 10|--done 90 --all --have 0 --have 5 --have 0 --have 0 --have 20 --sort reg:5:desc
Пять единиц|--done 60 --all --sort reg:4:desc
Пять единиц|--done 60 --all --sort loss --sort cost:desc
Пять единиц|--done 60 --all --have 3 --have 0 --have 7 --sort cost
Пять единиц|--done 95 --all --limit 3 --limit 0 --limit -1
Шесть|--done 99,5 --all
Шесть|--done 100'
if [ "$quick" != --quick ]; then
    cases="$cases
Шесть|--done 68 --format tsv
Шесть|--done 68 --all --format tsv
Шесть|--done 68 --all --sort cost --format tsv"
fi

checked=0
failed=0
echo "$cases" | {
    while IFS='|' read -r recipe arguments; do
        case $arguments in
        *--format*) formats=given ;;
        *) formats='tsv text json' ;;
        esac
        for format in $formats; do
            set -- calc --config "$config" --server S --recipe "$recipe"
            # shellcheck disable=SC2086 # the arguments are words
            set -- "$@" $arguments
            [ "$format" = given ] || set -- "$@" --format "$format"
            "$old" "$@" >"$work/old" 2>"$work/old.err" && oldstatus=0 || oldstatus=$?
            "$new" "$@" >"$work/new" 2>"$work/new.err" && newstatus=0 || newstatus=$?
            checked=$((checked + 1))
            if [ "$oldstatus" != "$newstatus" ] || ! cmp -s "$work/old" "$work/new" ||
                ! cmp -s "$work/old.err" "$work/new.err"; then
                failed=$((failed + 1))
                echo "DIFFERENT: $recipe $arguments ($format)"
            fi
        done
    done
    echo "$checked runs compared, $failed different"
    [ "$failed" = 0 ]
}
