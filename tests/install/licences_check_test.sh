#!/usr/bin/env bash
# The licence check of the program folder fails for each fault it is there to find: a Windows folder
# whose DLL or Qt catalogue has no line in cmake/ThirdPartyLicences.txt, and licence texts that are
# missing, empty, not UTF-8, with LF line ends for Notepad, or named for no file. A folder made as the
# table asks passes.
set -euo pipefail

here=$(dirname "$0")
table=$here/../../cmake/ThirdPartyLicences.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A Windows folder with the checker and the compiler's runtime DLLs, and the texts their lines name.
make_folder() {
  rm -rf "$work/folder"
  mkdir -p "$work/folder/licenses"
  local file text
  for file in quillforge-cli.exe libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    touch "$work/folder/$file"
    for text in $(awk -F '|' -v f="$file" '$1 ~ /^file/ && $2 ~ /windows/ && $3 ~ " " f " " { print $4 }' "$table"); do
      printf '\xef\xbb\xbf%s licence \xc2\xa9\r\nsecond line\r\n' "$text" >"$work/folder/licenses/$text"
    done
  done
}

make_folder
"$here/licences_check.sh" "$work/folder" windows >/dev/null || { echo "FAIL: a complete folder was rejected" >&2; exit 1; }

# <what breaks the folder> | <command that breaks it, run in the folder>
cases=(
  "a DLL without a line|touch extra.dll"
  "a catalogue of Qt's without a line|mkdir translations && touch translations/qtbase_de.qm"
  "a missing text|rm licenses/CLI11.txt"
  "an empty text|: >licenses/CLI11.txt"
  "a text in Latin-1|printf 'licence \xa9\r\n' >licenses/CLI11.txt"
  "a text with LF line ends|printf 'licence\nsecond line\n' >licenses/CLI11.txt"
  "a text whose last line has no end|printf 'licence\r\nsecond line' >licenses/CLI11.txt"
  "a text named for no file|cp licenses/CLI11.txt licenses/Other.txt"
)
failures=0
for case in "${cases[@]}"; do
  make_folder
  (cd "$work/folder" && eval "${case#*|}")
  if "$here/licences_check.sh" "$work/folder" windows >/dev/null 2>&1; then
    echo "FAIL: the check passed a folder with ${case%%|*}" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "licence check: ok"
