#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: Clang, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each of them in turn for SECONDS seconds (default 8, enough for CI). Any crash, sanitizer
# report, broken property, timeout or memory blow-up fails the script; the input that caused it is
# kept in build/fuzz/findings/<target>/. A longer hunt: scripts/fuzz.sh 600
#
# New inputs found on the way go to a scratch corpus under build/fuzz, never into fuzz/corpus:
# that holds the seeds and the regression inputs, chosen by hand.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-8}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS per target]" >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_all

build=build/fuzz
failed=()
for source in fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  scratch="$build/scratch-corpus/$target"
  findings="$build/findings/$target"
  log="$build/$target.log"
  mkdir -p "$scratch" "$findings"
  options=()
  case "$target" in
    ini_reader_fuzz | config_loader_fuzz) options+=(-dict=fuzz/config.dict) ;;
    str_to_number_fuzz) options+=(-dict=fuzz/numbers.dict) ;;
  esac
  echo "fuzzing $target for ${seconds}s"
  if "$build/bin/$target" "$scratch" "fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="$findings/" -print_final_stats=1 "${options[@]}" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/  /" || true
  else
    echo "FAILED: $target (log: $log, inputs: $findings/)" >&2
    tail -n 40 "$log" >&2
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: no findings"
