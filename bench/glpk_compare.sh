#!/usr/bin/env bash
# The cheapest variant of a craft by quillforge-cli beside GLPK's glpsol on the same integer model,
# whole processes timed by hyperfine in one run (bench/glpk_compare.py does the work; its --help
# says more).
#
#   bench/glpk_compare.sh [BUILD_DIR] [--case NAME]... [--work DIR] [--markdown FILE] [--runs N]
#
# BUILD_DIR holds quillforge-cli or has it in bin/; by default build/release/bin.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# The two tools are for this comparison only, so they are not among the project's packages.
missing=()
command -v glpsol >/dev/null 2>&1 || missing+=(glpk-utils)
command -v hyperfine >/dev/null 2>&1 || missing+=(hyperfine)
command -v python3 >/dev/null 2>&1 || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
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
fi

exec python3 "$here/glpk_compare.py" "$@"
