#!/usr/bin/env bash
# Checks licenses/ of an installed program folder against cmake/ThirdPartyLicences.txt: every text
# that the lines of the folder's files name is there, non-empty and valid UTF-8 (on Windows with
# CR LF line ends, for Notepad), and nothing else is. Every catalogue of Qt's, and on Windows every
# executable and DLL of the folder, must have its line, and with the licenses/ folder of the Qt build
# given, each Qt DLL's line must name the texts of exactly the bundled code that the record of that
# build puts in the DLL.
# Usage: licences_check.sh <program folder> linux|windows [<Qt's licenses/ folder>]
set -euo pipefail

dir=$1
platform=$2
qt_licences=${3:-}
here=$(dirname "$0")
table=$here/../../cmake/ThirdPartyLicences.txt

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
trim() { sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//' <<<"$1"; }

declare -A rows=() attribution_text=() text_of_attribution=()
while IFS='|' read -r kind first second third; do
  kind=$(trim "$kind")
  case $kind in
    file)
      [ "$(trim "$first")" = "$platform" ] && rows[$(trim "$second")]=$(trim "$third")
      ;;
    text)
      read -r how id _ <<<"$(trim "$third")"
      if [ "$how" = qt-attribution ]; then
        attribution_text[$(trim "$first")]=$id
        text_of_attribution[$id]=$(trim "$first")
      fi
      ;;
  esac
done < <(grep -vE '^[[:space:]]*(#|$)' "$table")

# Others' files of the folder: Qt's catalogues everywhere, on Windows every executable and DLL too
# (on Linux Qt's libraries are the system's).
shipped=(-iname '*.qm')
if [ "$platform" = windows ]; then
  shipped+=(-o -iname '*.dll' -o -iname '*.exe')
fi
while IFS= read -r -d '' file; do
  file=${file#"$dir"/}
  [ -n "${rows[$file]+set}" ] || fail "$file has no line in cmake/ThirdPartyLicences.txt"
done < <(find "$dir" -type f \( "${shipped[@]}" \) -print0)

declare -A wanted=()
for file in "${!rows[@]}"; do
  [ -f "$dir/$file" ] || continue
  for text in ${rows[$file]}; do
    wanted[$text]=1
  done
done
[ ${#wanted[@]} -gt 0 ] || fail "no file of the folder needs a licence text, which cannot be right"

for text in "${!wanted[@]}"; do
  path=$dir/licenses/$text
  if [ ! -s "$path" ]; then
    fail "licenses/$text is missing or empty"
    continue
  fi
  iconv -f UTF-8 -t UTF-8 "$path" >/dev/null 2>&1 || fail "licenses/$text is not valid UTF-8"
  if [ "$platform" = windows ]; then
    [ "$(tail -c 2 "$path" | od -An -tx1 | tr -d ' ')" = 0d0a ] &&
      [ "$(grep -c $'\r$' "$path")" -eq "$(wc -l <"$path")" ] ||
      fail "licenses/$text does not end all its lines with CR LF"
  fi
done
while IFS= read -r -d '' path; do
  text=${path#"$dir"/licenses/}
  [ -n "${wanted[$text]+set}" ] || fail "licenses/$text is not named for any file of the folder"
done < <(find "$dir/licenses" -type f -print0)

# FreeType's licence asks for a credit line in the documentation.
if [ -n "${wanted[FreeType.txt]+set}" ] && ! grep -q 'The FreeType Project' "$dir/readme.txt"; then
  fail "FreeType ships but readme.txt does not credit the FreeType Project"
fi

if [ -n "$qt_licences" ]; then
  for file in "${!rows[@]}"; do
    [[ $file == Qt6*.dll || $file == */*.dll ]] && [ -f "$dir/$file" ] || continue
    declare -A named=()
    for text in ${rows[$file]}; do
      [ -n "${attribution_text[$text]+set}" ] && named[${attribution_text[$text]}]=$text
    done
    held=$("$here/qt_bundled_code.sh" "$qt_licences" "$file") || { fail "no record of $file in the Qt build"; continue; }
    for id in $held; do
      if [ -z "${text_of_attribution[$id]+set}" ]; then
        fail "$file holds $id, which has no text line in cmake/ThirdPartyLicences.txt"
      elif [ -z "${named[$id]+set}" ]; then
        fail "$file holds $id, but its line does not name ${text_of_attribution[$id]}"
      fi
    done
    for id in "${!named[@]}"; do
      grep -qxF "$id" <<<"$held" || fail "$file names ${named[$id]}, but the Qt build put no $id in it"
    done
    unset named
  done
fi

[ "$failures" -eq 0 ] || exit 1
echo "licences ($platform): ok"
