#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it with the project's
# .clang-format, and names each such file. It changes nothing: `clang-format -i FILE` formats one.
# Debian 12's clang-format (14) is the one the style was set with; another version may format some
# constructs otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is missing: run scripts/setup.sh" >&2
  exit 1
fi

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
unformatted=()
for file in "${sources[@]}"; do
  if ! clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done

if [ ${#unformatted[@]} -ne 0 ]; then
  echo "Not formatted as .clang-format says (${#unformatted[@]} of ${#sources[@]} files):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "All ${#sources[@]} tracked C++ sources are formatted."
