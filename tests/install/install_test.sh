#!/usr/bin/env bash
# Installs the build into a directory whose path has blanks and Cyrillic letters, checks the layout,
# and starts the installed programs there, also after the directory has been moved.
# Usage: install_test.sh <cmake> <build directory>
set -euo pipefail

cmake_exe=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix="$work/Папка с пробелами/quillforge"
"$cmake_exe" --install "$build" --prefix "$prefix" >"$work/install.log"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for file in quillforge quillforge-cli; do
  [ -x "$prefix/$file" ] || fail "$file is not installed as an executable"
done
for file in configs/config.ini readme.txt License.txt quillforge.png; do
  [ -f "$prefix/$file" ] || fail "$file is missing"
done
[ -d "$prefix/Languages" ] || fail "Languages/ is missing"
[ -z "$(ls -A "$prefix/Languages")" ] || fail "Languages/ is not empty"
cmp -s "$prefix/configs/config.ini" "$(dirname "$0")/../../configs/config.ini" || fail "config.ini differs"
# Qt's own texts in Russian: Debian's catalogue of the Qt the program runs on.
cmp -s "$prefix/translations/qtbase_ru.qm" /usr/share/qt6/translations/qtbase_ru.qm ||
  fail "translations/qtbase_ru.qm is missing or not Debian's"

desktop="$prefix/quillforge.desktop"
[ -f "$desktop" ] || fail "the desktop launcher is missing"
grep -qxF "Exec=\"$prefix/quillforge\"" "$desktop" || fail "launcher Exec: $(grep '^Exec=' "$desktop")"
grep -qxF "Icon=$prefix/quillforge.png" "$desktop" || fail "launcher Icon: $(grep '^Icon=' "$desktop")"
grep -qxF "Comment=Калькулятор крафта для Велимории" "$desktop" || fail "launcher Comment: $(grep '^Comment=' "$desktop")"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done
desktop-file-validate "$desktop" || fail "the launcher is not a valid desktop entry"
metainfo=("$prefix"/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "the AppStream metadata is missing"
grep -qF '<launchable type="desktop-id">quillforge.desktop</launchable>' "${metainfo[0]}" ||
  fail "the AppStream metadata does not name the launcher"
appstreamcli validate --no-net "${metainfo[0]}" || fail "the AppStream metadata is not valid"

# What the folder ships of others' code (CLI11 and nlohmann-json in quillforge-cli, Qt's catalogue)
# comes with its licences; Qt itself is the system's.
"$(dirname "$0")/licences_check.sh" "$prefix" linux || fail "licenses/ of the folder"

# Started from elsewhere, the program still loads the configuration beside itself. The time limit
# only keeps a program that never quits from holding the suite.
start_gui() {
  (cd / && QF_EXIT_AFTER_LOAD=1 timeout 120 "$1/quillforge")
}
start_gui "$prefix" || fail "the installed quillforge did not load its configuration (status $?)"
(cd / && "$prefix/quillforge-cli" check >"$work/check.log") || fail "quillforge-cli check: $(cat "$work/check.log")"

# The directory keeps working after a move.
moved="$work/Другое место/qf"
mkdir -p "$(dirname "$moved")"
mv "$prefix" "$moved"
start_gui "$moved" || fail "quillforge did not load its configuration after the move (status $?)"

# And the hook does tell a failed load: without config.ini the status is 1.
rm "$moved/configs/config.ini"
status=0
start_gui "$moved" 2>"$work/gui.err" || status=$?
[ "$status" -eq 1 ] || fail "quillforge without config.ini gave status $status: $(cat "$work/gui.err")"

echo "install layout: ok"
