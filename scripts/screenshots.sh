#!/usr/bin/env bash
# Makes the pictures of docs/ again from the program as it is now, with the project's screenshot tool
# (tests/ui/Screenshot.cpp) on the shipped sample configuration: run it whenever the window changes,
# and look at the pictures before committing them. docs/pictures.md lists every picture.
#   scripts/screenshots.sh [--windows] [FOLDER]
# writes the Linux pictures into FOLDER (docs/ when none is given); with --windows the pictures of the
# Windows build under Wine too, which needs the test command's packages and Qt for MinGW-w64 (built
# once by scripts/build-qt-mingw.sh, about half an hour, when its cache has none).
set -euo pipefail
cd "$(dirname "$0")/.."

windows=false
if [ "${1:-}" = --windows ]; then
  windows=true
  shift
fi
out=${1:-docs}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The window as a Russian player sees it: Russian number formats ("2,5" in the grid), on Linux and
# under Wine alike. The locale is built into the build folder, as the machine may have none but C.UTF-8;
# it is given to the programs alone (russian COMMAND...), this shell keeps its own.
russian() {
  local locale_dir=$PWD/build/screenshots/locale
  if [ ! -d "$locale_dir/ru_RU.UTF-8" ]; then
    [ -f /usr/share/i18n/locales/ru_RU ] || { echo "the ru_RU locale's source is missing: install locales" >&2; exit 1; }
    mkdir -p "$locale_dir"
    localedef -i ru_RU -f UTF-8 "$locale_dir/ru_RU.UTF-8"
  fi
  LOCPATH=$locale_dir LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 "$@"
}

# Run again on an X display of its own for Wine (below): the Windows platform plugin draws through it.
if [ "${QF_SCREENSHOTS_ON_DISPLAY:-}" = 1 ]; then
  export WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
  scratch=$(mktemp -d)
  export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir "$WINEPREFIX"
  # Qt's FreeType engine, which draws the text of line edits that Wine's own engine leaves undrawn,
  # sees only the machine's fonts and takes the first by name: Wine is shown the DejaVu folder alone,
  # so other fonts of the machine (the URW ones Ghostscript brings) cannot put their letters in.
  cat >"$scratch/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$scratch/fontconfig</cachedir></fontconfig>
EOF
  export FONTCONFIG_FILE=$scratch/fonts.conf
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
  stop_wine() {
    "$WINESERVER" -k 2>/dev/null || true
    timeout 30 "$WINESERVER" -w 2>/dev/null || true
    rm -rf "$scratch"
  }
  trap stop_wine EXIT
  # As the Windows tests make their prefix: the server started once more on the finished prefix
  # leaves one service manager, so the program does not wait 10 s for Wine's RPC service.
  "$WINESERVER" -p
  russian timeout 300 "$WINELOADER" wineboot --init </dev/null >/dev/null 2>&1
  "$WINESERVER" -k
  timeout 30 "$WINESERVER" -w
  "$WINESERVER" -p
  russian timeout 300 "$WINELOADER" wineboot </dev/null >/dev/null 2>&1
  wine_shot() {
    QF_SCREENSHOT_CONFIG=$twelve russian timeout 120 "$WINELOADER" build/windows/bin/quillforge-screenshot.exe "Z:$out/$1" "${@:2}" \
      -platform windows:fontengine=freetype </dev/null
    echo "$out/$1"
  }
  # The recipe of twelve reagents, as on Linux.
  twelve="Z:$PWD/tests/data/screenshots/twelve-reagents.ini"
  wine_shot main-window-windows.png 60 0 0
  # Many players run Windows at 125-150 %: Wine's display at 144 DPI.
  russian timeout 60 "$WINELOADER" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
    </dev/null >/dev/null 2>&1
  wine_shot main-window-windows-144dpi.png 60 0 0
  exit 0
fi

if $windows; then
  scripts/setup.sh
  export QF_SETUP_DONE=1
  scripts/build-qt-mingw.sh >/dev/null
  cmake --preset windows >/dev/null
  cmake --build --preset windows --target quillforge-screenshot
else
  scripts/setup.sh window
fi
cmake --preset release >/dev/null
cmake --build --preset release --target quillforge-screenshot

(
  # Offscreen, the pictures do not depend on a desktop's theme, fonts or scaling.
  export QT_QPA_PLATFORM=offscreen
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
  # quillforge-screenshot OUTPUT.png ALREADY_DONE SERVER_TYPE_INDEX RECIPE_INDEX [STOCK[/PRICE]]...
  shot() {
    russian build/release/bin/quillforge-screenshot "$out/$1" "${@:2}" \
      2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2)
    echo "$out/$1"
  }
  # A recipe of twelve reagents with long names from 60 %, at the window's first size.
  QF_SCREENSHOT_CONFIG=tests/data/screenshots/twelve-reagents.ini shot main-window.png 60 0 0
  # The same with one Лунный камень and two Пыль звёздного клёна in stock ...
  shot limits-editor-stock.png 60 0 0 1 2
  # ... and the dust at 95 instead of the configuration's 120.
  shot limits-editor-prices.png 60 0 0 1 2/95
  # The line below the grid at its longest: no variant (the dust left out, every completion wasting
  # a whole unit of it), and "91" typed after the answer for 90 %.
  QF_SCREENSHOT_CONFIG=tests/data/screenshots/answer-line.ini QF_SCREENSHOT_LIMITS=0,-1 \
    QF_SCREENSHOT_DONE_AFTER=91 shot answer-line-wrapped.png 90 0 0
  # The plan page: "Посох странника" from 60 % and from 30 %, three Пыль звёздного клёна in stock for
  # both, the plan calculated.
  QF_SCREENSHOT_PLAN=60,30 QF_SCREENSHOT_PLAN_STOCK=,3 shot plan-page.png 60 0 0
)

if $windows; then
  QF_SCREENSHOTS_ON_DISPLAY=1 tests/ui/with_xvfb.sh "$0" "$out"
fi
