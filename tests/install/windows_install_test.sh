#!/usr/bin/env bash
# Unzips the Windows program into a folder whose path has blanks and Cyrillic letters, checks what it
# holds, and starts it there under Wine with the windows platform plugin on the display of DISPLAY.
# Through the test hook QF_EXIT_AFTER_LOAD=1 the status is, as on Linux, 0 with the shipped
# configuration, 1 with a broken one and 1 with none.
# Usage: windows_install_test.sh <zip> <folder of the Qt built for MinGW-w64>
# Run with Wine set up (WINEPREFIX, WINELOADER, DISPLAY); scripts/test-windows.sh does.
set -euo pipefail

wine=${WINELOADER:?WINELOADER must name the Wine loader}
: "${DISPLAY:?DISPLAY must name the display Wine draws on}"
zip=$(realpath "$1")
qt_prefix=$2
source_dir=$(realpath "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

unpacked="$work/Мои программы/Игры и утилиты"
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
dir="$unpacked/quillforge"

# Everything the program needs on a bare Windows: no DLL may be left to the system's search path.
for file in quillforge.exe quillforge-cli.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
  platforms/qwindows.dll styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll \
  libwinpthread-1.dll translations/qtbase_ru.qm configs/config.ini readme.txt License.txt; do
  [ -f "$dir/$file" ] || fail "$file is missing from the zip"
done
[ -d "$dir/Languages" ] || fail "Languages/ is missing from the zip"
cmp -s "$dir/configs/config.ini" "$source_dir/configs/config.ini" || fail "config.ini differs"
for doc in readme.txt License.txt; do
  [ "$(head -c 3 "$dir/$doc" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$doc has no byte order mark"
  [ "$(grep -c $'\r$' "$dir/$doc")" -eq "$(wc -l <"$dir/$doc")" ] || fail "$doc does not end its lines with CR LF"
done
# Every executable and DLL comes with the licences of what it holds, as the Qt build's record shows.
"$source_dir/tests/install/licences_check.sh" "$dir" windows "$qt_prefix/licenses" || fail "licenses/ of the zip"

# Stripped: the runtime DLLs as Debian ships them carry their debugging information.
if x86_64-w64-mingw32-objdump -h "$dir/libstdc++-6.dll" | grep -q '\.debug_'; then
  fail "libstdc++-6.dll is not stripped"
fi

# Started from elsewhere, the program finds its configuration beside itself. The time limit only keeps
# a program that never quits from holding the run.
start_gui() {
  (cd "$work" && env -u QT_QPA_PLATFORM QF_EXIT_AFTER_LOAD=1 timeout 120 "$wine" "$dir/quillforge.exe" \
    </dev/null 2>"$work/gui.err")
}
status=0
start_gui || status=$?
[ "$status" -eq 0 ] || fail "quillforge.exe with the shipped configuration gave status $status: $(cat "$work/gui.err")"
# Many players run Windows at 125-150 %: the same start with the display at 144 DPI (150 %).
set_dpi() {
  timeout 60 "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1 || fail "cannot set the display to $1 DPI"
}
set_dpi 144
status=0
start_gui || status=$?
set_dpi 96
[ "$status" -eq 0 ] || fail "quillforge.exe at 144 DPI gave status $status: $(cat "$work/gui.err")"
(cd "$work" && timeout 120 "$wine" "$dir/quillforge-cli.exe" check </dev/null >"$work/check.log" 2>&1) ||
  fail "quillforge-cli.exe check: $(cat "$work/check.log")"

# A reader that stops early (head) ends the checker quietly with 141, as on Linux.
printf '[Main]\r\nFormatName=quillforge_ini\r\nFormatVersion=1\r\n[Recipes]\r\nName: R; ServerType: S\r\n[RecipesRegs]\r\nRecipeName: R; RegName: A; CraftPrcnt: 1\r\nRegName: B; CraftPrcnt: 0,7\r\nRegName: C; CraftPrcnt: 0,5\r\nRegName: D; CraftPrcnt: 0,3\r\nRegName: E; CraftPrcnt: 0,2\r\n' >"$work/big.ini"
pipe_status=$(
  cd "$work" && set +e +o pipefail
  timeout 120 "$wine" "$dir/quillforge-cli.exe" calc --config big.ini --server S --recipe R --done 60 --all \
    </dev/null 2>"$work/pipe.err" | head -c 100 >/dev/null
  echo "${PIPESTATUS[0]}"
)
[ "$pipe_status" = 141 ] || fail "quillforge-cli.exe into a closed pipe gave status $pipe_status: $(cat "$work/pipe.err")"
[ ! -s "$work/pipe.err" ] || fail "quillforge-cli.exe into a closed pipe said: $(cat "$work/pipe.err")"

printf '[Main]\r\nFormatName=something_else\r\nFormatVersion=1\r\n' >"$dir/configs/config.ini"
status=0
start_gui || status=$?
[ "$status" -eq 1 ] || fail "quillforge.exe with a broken config.ini gave status $status: $(cat "$work/gui.err")"
grep -q 'Неизвестный формат файла' "$work/gui.err" || fail "no message about the broken config.ini: $(cat "$work/gui.err")"

rm "$dir/configs/config.ini"
status=0
start_gui || status=$?
[ "$status" -eq 1 ] || fail "quillforge.exe without config.ini gave status $status: $(cat "$work/gui.err")"

echo "Windows program folder: ok"
