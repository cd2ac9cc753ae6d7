#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, when they are missing, by purpose:
#   scripts/setup.sh window   what building and starting the window needs (scripts/run.sh, the quick loop)
#   scripts/setup.sh          that and what every test needs: sanitizers, Xvfb, screen readers, fuzzers,
#                             the Windows cross-build and Wine (scripts/test.sh, scripts/build-windows.sh)
# As root with apt-get it installs them; otherwise it prints the exact command and stops.
set -euo pipefail

purpose=${1:-all}
case "$purpose" in
  window | all) ;;
  *)
    echo "usage: scripts/setup.sh [window]" >&2
    exit 2
    ;;
esac

# The scripts that call one another (test.sh, test-windows.sh, build-windows.sh) look once: the first
# that ran the whole set-up exports QF_SETUP_DONE=1 to the others, which covers the window's part too.
if [ "${QF_SETUP_DONE:-}" = 1 ]; then
  exit 0
fi

# The window, built with the release preset: configuring that preset also reads GoogleTest and the
# checker's header-only libraries, and the quick loop (ctest --preset release) on the same build checks
# the installed folder's launcher and metadata with desktop-file-utils and appstream. Qt's own Russian
# messages (qtbase_ru.qm) come with the translations package, and the Help menu opens the manual with
# xdg-open; the font is for a machine that has none, where the window would show no text.
window_packages=(
  cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n fonts-dejavu-core
  libgtest-dev libcli11-dev nlohmann-json3-dev desktop-file-utils appstream xdg-utils
)

# Everything else the test command runs: gettext, the benchmarks' library, the
# sanitizers' and fuzzers' Clang, clang-format, Xvfb with AT-SPI, a window manager and Orca with its
# speech, the Windows cross-build (MinGW-w64, Qt's source package, Python for the zip) and Wine with
# its fonts, and the solver the calculation's tests compare with.
test_packages=(
  libbenchmark-dev
  xvfb xauth gettext
  g++-mingw-w64-x86-64-posix wine64 fonts-wine dpkg-dev xz-utils python3 git
  clang libclang-rt-14-dev clang-format
  at-spi2-core python3-pyatspi dbus libxcb1-dev xdotool openbox x11-utils x11-xkb-utils
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libasound2 locales
  coinor-cbc
)

packages=("${window_packages[@]}")
if [ "$purpose" = all ]; then
  packages+=("${test_packages[@]}")
fi

# Qt for the Windows build is compiled from Debian's own source package, which apt-get source fetches
# only with a deb-src entry. Without one, every enabled binary entry gets its source twin. The window
# alone needs none.
need_update=false
add_deb_src_entries() {
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  local stanzas=(/etc/apt/sources.list.d/*.sources)
  if grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*[[:space:]]deb-src([[:space:]]|$))' \
    "${lists[@]}" "${stanzas[@]}"; then
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt has no deb-src entry, which building Qt for Windows needs; as root this script adds it" >&2
    return
  fi
  local one_line deb822
  one_line=$(sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "${lists[@]}" 2>/dev/null || true)
  # deb822 files: a paragraph whose Types has deb and that is not disabled, again with deb-src.
  deb822=$(awk 'BEGIN { RS = ""; FS = "\n" }
                {
                  keep = 0; off = 0
                  for (i = 1; i <= NF; i++) {
                    if ($i ~ /^Types:/ && $i ~ /[[:space:]]deb([[:space:]]|$)/) keep = 1
                    if ($i ~ /^Enabled:[[:space:]]*no/) off = 1
                  }
                  if (!keep || off) next
                  for (i = 1; i <= NF; i++) print ($i ~ /^Types:/ ? "Types: deb-src" : $i)
                  print ""
                }' "${stanzas[@]}" 2>/dev/null || true)
  if [ -z "$one_line$deb822" ]; then
    echo "apt has no deb entry to derive a deb-src entry from; add one for Debian 12" >&2
    exit 1
  fi
  if [ -n "$one_line" ]; then
    echo "Adding /etc/apt/sources.list.d/quillforge-deb-src.list"
    printf '%s\n' "$one_line" >/etc/apt/sources.list.d/quillforge-deb-src.list
  fi
  if [ -n "$deb822" ]; then
    echo "Adding /etc/apt/sources.list.d/quillforge-deb-src.sources"
    printf '%s\n' "$deb822" >/etc/apt/sources.list.d/quillforge-deb-src.sources
  fi
  need_update=true
}
if [ "$purpose" = all ]; then
  add_deb_src_entries
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  if $need_update; then
    apt-get update -qq
  fi
  exit 0
fi

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: $install_line"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo $install_line" >&2
  exit 1
fi
