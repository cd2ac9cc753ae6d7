#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets, Test as DLLs, the windows and offscreen platform plugins and
# the Windows styles) for 64-bit Windows with Debian's MinGW-w64, from Debian's own qt6-base source
# package of the version installed for the Linux build, with Debian's patches applied. Host tools
# (moc, rcc, uic) come from that Linux Qt, so the two versions must match.
#
# The result goes into a cache folder outside the clone whose name carries a hash of everything
# below that shapes the build; a folder that is complete is reused at once. A build that stops half-way
# resumes where it stopped on the next run. Progress goes to standard error, the build's own output
# to a log file; the last line on standard output is the Qt folder.
#
#   scripts/build-qt-mingw.sh               build when needed, then print the folder
#   scripts/build-qt-mingw.sh --print-prefix  only print the folder, build nothing
#   scripts/build-qt-mingw.sh --describe      only print what the build is made from, as lines
#                                             qt_version=, debian_version= and option= (one each)
#
# QF_CACHE_DIR overrides the cache area (default /var/cache/quillforge, or ~/.cache/quillforge for a
# user who cannot write there).
set -euo pipefail

mode=build
case ${1:-} in
  "") ;;
  --print-prefix) mode=print ;;
  --describe) mode=describe ;;
  *) echo "usage: $0 [--print-prefix | --describe]" >&2; exit 2 ;;
esac

say() { echo "build-qt-mingw: $*" >&2; }

debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$debian_version" ]; then
  say "qt6-base-dev is not installed: run scripts/setup.sh"
  exit 1
fi
qt_version=${debian_version%%+*}
qt_version=${qt_version#*:}

triplet=x86_64-w64-mingw32
# The same settings as cmake/mingw-w64-x86_64.cmake, written out here on purpose: this text is part
# of the cache key, so a change to the project's toolchain file (its Wine emulator, its resource
# flags) does not force a rebuild of Qt. A change to the compilers belongs in both places.
toolchain="set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"

# Only what the program ships and its tests load is built: Core, Gui, Widgets and Test, the windows
# and offscreen platform plugins and the Windows styles. The program reads its icon from a PNG, which
# Gui reads without a plugin, so no image format plugin is built (and no bundled libjpeg with them);
# the Direct2D platform plugin would compile the whole Windows plugin a second time for nothing. It
# goes through its own feature, direct2d1_1: direct2d itself also brings Gui's DirectWrite font
# engine, which the Windows plugin needs.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  # pkg-config would answer with the build machine's libraries.
  -DFEATURE_pkg_config=OFF
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  # configure's -no-opengl: FEATURE_opengl=OFF alone leaves the choice of OpenGL library at run
  # time on, which the Windows plugin then fails to compile.
  -DINPUT_opengl=no
  -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_testlib=ON
  -DFEATURE_widgets=ON
  -DFEATURE_style_windows=ON
  -DFEATURE_style_windowsvista=ON
  # Debian's source leaves out the Wintab header that the tablet support of the Windows plugin needs.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_zstd=OFF
  -DFEATURE_glib=OFF
  -DFEATURE_freetype=ON
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_direct2d1_1=OFF
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  # Markdown in rich text (the bundled md4c) and the ODF writer: the program shows plain text only.
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF
  # Widgets and dialogs the program does not use; each is a self-contained part of Widgets.
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_columnview=OFF
  -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_keysequenceedit=OFF
  # The graphics scene and its items, the scroller, the file dialog with Gui's file system model, and
  # style sheets: no widget of the program uses them, and together they were a tenth of Widgets.
  -DFEATURE_graphicsview=OFF
  -DFEATURE_scroller=OFF
  -DFEATURE_filedialog=OFF
  -DFEATURE_filesystemmodel=OFF
  -DFEATURE_style_stylesheet=OFF
)

if [ "$mode" = describe ]; then
  echo "qt_version=$qt_version"
  echo "debian_version=$debian_version"
  printf 'option=%s\n' "${options[@]}"
  exit 0
fi

# What the folder keeps besides Qt itself (see keep_licences_and_record); a new kind of content is a
# new folder.
kept="licenses: LICENSES, attributions, build record 1"

# The same source and options give the same DLLs, wherever and whenever they are built: the folders
# of the build are written src/ and build/ in what the compiler keeps of a path (__FILE__), the DLLs
# carry no link time, and rcc stores the source's release date as every resource's time instead of
# the unpacking's. These flags name this build's folders, so the hash holds only this line about them.
reproducible="reproducible: file-prefix-map src and build, no PE time stamp, SOURCE_DATE_EPOCH from debian/changelog"

hash=$(
  {
    echo "$debian_version"
    echo "$toolchain"
    printf '%s\n' "${options[@]}"
    echo "$kept"
    echo "$reproducible"
  } | sha256sum | cut -c1-12
)

# The machine's cache serves every clone and user; a user who cannot write there builds in their own
# cache, unless the machine's already holds this Qt complete.
name=qt-$qt_version-mingw-$hash
cache=${QF_CACHE_DIR:-}
if [ -z "$cache" ]; then
  cache=/var/cache/quillforge
  if [ ! -f "$cache/$name/.complete" ] && { ! mkdir -p "$cache" 2>/dev/null || [ ! -w "$cache" ]; }; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/quillforge
  fi
fi
prefix=$cache/$name
stamp=$prefix/.complete

if [ "$mode" = print ] || [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# Two worktrees that start at once build Qt once: the second waits and then finds it complete.
exec 9>"$prefix.lock"
if ! flock -n 9; then
  say "another build of this Qt is running; waiting for it"
  flock 9
fi
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

work=$prefix.work
log=$work/build.log
mkdir -p "$work"
say "building Qt $qt_version for MinGW-w64 into $prefix (log: $log)"
started=$SECONDS

fail() {
  say "failed: $*; the last lines of $log:"
  tail -n 40 "$log" >&2 || true
  exit 1
}

# The source: Debian's package, unpacked with its patches once; an interrupted unpacking starts again.
src=$work/src
if [ ! -f "$src/.unpacked" ]; then
  say "fetching and unpacking Debian's qt6-base $debian_version"
  rm -rf "$work/download" "$src"
  mkdir -p "$work/download"
  # apt fetches as its own unprivileged user when that user can write the folder.
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    chown _apt "$work/download"
  fi
  (cd "$work/download" && apt-get source --download-only "qt6-base=$debian_version") >>"$log" 2>&1 ||
    fail "apt-get source qt6-base=$debian_version (does apt have a deb-src entry? scripts/setup.sh adds one as root)"
  dsc=$(echo "$work"/download/qt6-base_*.dsc)
  dpkg-source -x "$dsc" "$src" >>"$log" 2>&1 || fail "dpkg-source -x"
  rm -rf "$work/download"
  touch "$src/.unpacked"
fi

# The toolchain file stays with the installed Qt: Qt's own qt.toolchain.cmake loads it from there.
mkdir -p "$prefix"
printf '%s' "$toolchain" >"$prefix/mingw-w64-x86_64.cmake"

# The licence texts and what the build made of the source, kept in the folder because the source is
# deleted below: Qt's own licences (LICENSES/), the attribution files of every bundled library or
# borrowed code with the licence and copyright files they name (attributions/, in the source's own
# layout), and, for the program's build to tell which of them each DLL holds, Ninja's record of the
# files every object was compiled from and of the commands that put objects into libraries and DLLs
# (build-record/, with the source and build folders written src/ and build/). The build's timings
# (.ninja_log) stay with them.
keep_licences_and_record() (
  set -euo pipefail
  out=$prefix/licenses
  rm -rf "$out"
  mkdir -p "$out/LICENSES" "$out/attributions" "$out/build-record"
  cp "$src"/LICENSES/*.txt "$out/LICENSES/"

  while IFS= read -r -d '' json; do
    dir=$(dirname "$json")
    rel=${dir#"$src"/}
    mkdir -p "$out/attributions/$rel"
    cp "$json" "$out/attributions/$rel/"
    # The file names are plain strings in the attribution files (LicenseFile, LicenseFiles,
    # CopyrightFile); some name none and carry their copyright inline.
    { grep -oE '"(LicenseFile|LicenseFiles|CopyrightFile)"[[:space:]]*:[[:space:]]*(\[[^]]*\]|"[^"]*")' "$json" || true; } |
      sed -E 's/^"[A-Za-z]+"[[:space:]]*:[[:space:]]*//' | { grep -oE '"[^"]+"' || true; } | tr -d '"' |
      while IFS= read -r name; do
        if [ -f "$dir/$name" ]; then
          mkdir -p "$(dirname "$out/attributions/$rel/$name")"
          cp "$dir/$name" "$out/attributions/$rel/$name"
        else
          echo "$rel/qt_attribution.json names $name, which is not in the source" >>"$out/build-record/missing.txt"
        fi
      done
  done < <(find "$src/src" -name qt_attribution.json -print0)

  # Paths as "src/..." and "build/..." so the record does not depend on where this build ran.
  relative=(sed -e "s#$src/#src/#g" -e "s#$build/#build/#g")
  ninja -C "$build" -t deps | "${relative[@]}" | xz -T1 >"$out/build-record/deps.txt.xz"
  (cd "$build" && find . \( -name '*.dll' -o -name '*.a' \) -printf '%P\n') | sort |
    while IFS= read -r target; do
      printf '%s\t%s\n' "$target" "$(ninja -C "$build" -t commands "$target" | tail -n 1)"
    done | "${relative[@]}" | xz -T1 >"$out/build-record/link-commands.tsv.xz"
  cp "$build/.ninja_log" "$out/build-record/ninja_log"
)

build=$work/build
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp) ||
  fail "reading the release date from debian/changelog"
export SOURCE_DATE_EPOCH
prefix_maps="-ffile-prefix-map=$src=src -ffile-prefix-map=$build=build"
no_time_stamp=-Wl,--no-insert-timestamp
say "configuring"
cmake -G Ninja -S "$src" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "-DCMAKE_C_FLAGS=$prefix_maps" "-DCMAKE_CXX_FLAGS=$prefix_maps" \
  "-DCMAKE_SHARED_LINKER_FLAGS=$no_time_stamp" "-DCMAKE_MODULE_LINKER_FLAGS=$no_time_stamp" \
  "-DCMAKE_EXE_LINKER_FLAGS=$no_time_stamp" \
  "${options[@]}" >>"$log" 2>&1 || fail "configuring Qt"

say "compiling (a line every 100 steps)"
# Ninja's status line counts the steps; every hundredth reaches the terminal.
show_progress() {
  local line step
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
      step=${BASH_REMATCH[1]}
      if ((step % 100 == 0 || step == BASH_REMATCH[2])); then
        say "step $step of ${BASH_REMATCH[2]}, $(((SECONDS - started) / 60)) min"
      fi
    fi
  done
}
if ! NINJA_STATUS="[%f/%t] " ninja -C "$build" 2>&1 | show_progress; then
  fail "compiling Qt (run the script again to go on where it stopped)"
fi

say "installing"
cmake --install "$build" >>"$log" 2>&1 || fail "installing Qt"
say "keeping the licence texts and the build record"
keep_licences_and_record >>"$log" 2>&1

# Written last: the folder is used only once everything above has finished.
touch "$stamp"
rm -rf "$work"
rm -f "$prefix.lock"
say "Qt ready after $(((SECONDS - started) / 60)) min"
echo "$prefix"
