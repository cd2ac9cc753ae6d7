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
#
# QF_CACHE_DIR overrides the cache area (default /var/cache/quillforge, or ~/.cache/quillforge for a
# user who cannot write there).
set -euo pipefail

mode=build
case ${1:-} in
  "") ;;
  --print-prefix) mode=print ;;
  *) echo "usage: $0 [--print-prefix]" >&2; exit 2 ;;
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

# Debian's patches that are left out (none so far: all of them build for MinGW).
skipped_patches=()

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
  -DFEATURE_system_jpeg=OFF
)

hash=$(
  {
    echo "$debian_version"
    echo "$toolchain"
    printf '%s\n' "${options[@]}" -- "${skipped_patches[@]}"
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
  if [ ${#skipped_patches[@]} -eq 0 ]; then
    dpkg-source -x "$dsc" "$src" >>"$log" 2>&1 || fail "dpkg-source -x"
  else
    dpkg-source -x --skip-patches "$dsc" "$src" >>"$log" 2>&1 || fail "dpkg-source -x"
    while read -r patch _; do
      case $patch in "" | \#*) continue ;; esac
      if printf '%s\n' "${skipped_patches[@]}" | grep -qxF "$patch"; then
        say "leaving out Debian's $patch"
        continue
      fi
      patch -d "$src" -p1 --batch <"$src/debian/patches/$patch" >>"$log" 2>&1 || fail "patch $patch"
    done <"$src/debian/patches/series"
  fi
  rm -rf "$work/download"
  touch "$src/.unpacked"
fi

# The toolchain file stays with the installed Qt: Qt's own qt.toolchain.cmake loads it from there.
mkdir -p "$prefix"
printf '%s' "$toolchain" >"$prefix/mingw-w64-x86_64.cmake"

build=$work/build
say "configuring"
cmake -G Ninja -S "$src" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >>"$log" 2>&1 || fail "configuring Qt"

say "compiling (about 1,100 steps; a line every 100)"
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

# Written last: the folder is used only once everything above has finished.
touch "$stamp"
rm -rf "$work"
rm -f "$prefix.lock"
say "Qt ready after $(((SECONDS - started) / 60)) min"
echo "$prefix"
