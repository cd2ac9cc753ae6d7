#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test, then the
# suites again with ThreadSanitizer, the fuzzers briefly, and the Windows program under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export QF_SETUP_DONE=1

cmake --preset debug-asan
cmake --build --preset debug-asan
ctest --preset debug-asan
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan
scripts/fuzz.sh
scripts/test-windows.sh
