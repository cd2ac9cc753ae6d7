#!/usr/bin/env bash
# Builds the Windows zip a second time from a copy of the source tree in another folder, with ccache
# off, another umask and another time zone, and fails unless it is the same, byte for byte, as the zip
# given. Differing entries are named.
# Usage: tests/install/reproducible_zip_test.sh <zip built from this tree>
set -euo pipefail

zip=$(realpath "$1")
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy=$work/elsewhere/quillforge
mkdir -p "$copy"
# The tree as it is, uncommitted changes included, without builds; the copy has no history, so it
# gets the release time the first zip took from it.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | grep -zv '^build/' |
  xargs -0 tar cf - --no-recursion) | tar xf - -C "$copy"
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

echo "Building the zip again in $copy"
(
  cd "$copy"
  umask 077
  export TZ=Pacific/Kiritimati CCACHE_DISABLE=1
  cmake --preset windows >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
  cmake --build --preset windows --target windows_zip >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; exit 1; }
)
again=$(echo "$copy"/build/windows/quillforge-*-windows-x64.zip)

first_sum=$(sha256sum <"$zip" | cut -d' ' -f1)
second_sum=$(sha256sum <"$again" | cut -d' ' -f1)
if [ "$first_sum" = "$second_sum" ]; then
  echo "The zip built again elsewhere is the same: SHA-256 $first_sum"
  exit 0
fi
echo "FAIL: the zip built again elsewhere differs: $first_sum here, $second_sum there" >&2
mkdir "$work/a" "$work/b"
(cd "$work/a" && cmake -E tar xf "$zip")
(cd "$work/b" && cmake -E tar xf "$again")
if diff -rq "$work/a" "$work/b" >&2; then
  echo "(the files are the same: the entries' names, order, times or attributes differ)" >&2
fi
exit 1
