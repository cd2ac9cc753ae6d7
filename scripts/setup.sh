#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, when they are missing.
# As root with apt-get it installs them; otherwise it prints the exact command and stops.
set -euo pipefail

# The scripts that call one another (test.sh, test-windows.sh, build-windows.sh) look once: the first
# that ran this exports QF_SETUP_DONE=1 to the others.
if [ "${QF_SETUP_DONE:-}" = 1 ]; then
  exit 0
fi

packages=(
  cmake ninja-build g++ ccache pkg-config
  libgtest-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  xvfb xauth gettext xdg-utils desktop-file-utils appstream fonts-dejavu-core
  g++-mingw-w64-x86-64-posix wine64 fonts-wine dpkg-dev xz-utils python3 git
  clang libclang-rt-14-dev
  at-spi2-core python3-pyatspi dbus libxcb1-dev xdotool openbox x11-utils x11-xkb-utils
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libasound2 locales
)

# Qt for the Windows build is compiled from Debian's own source package, which apt-get source fetches
# only with a deb-src entry. Without one, every enabled binary entry gets its source twin.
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
add_deb_src_entries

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

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
