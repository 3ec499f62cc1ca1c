#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 60), starting from its committed seed corpus. Any crash,
# sanitizer report or broken invariant fails the script and leaves the input in build-fuzz/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
[ -n "${ZALK_SETUP_DONE:-}" ] || bash scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(entry_checks_fuzz data_file_fuzz csv_reader_fuzz batch_scoring_fuzz batch_run_fuzz program_case_fuzz print_layout_fuzz)
fi
for target in "${targets[@]}"; do
  work="build-fuzz/corpus/$target"
  mkdir -p "$work" "build-fuzz/findings/$target"
  echo "== $target for ${seconds}s"
  log="build-fuzz/findings/$target/log.txt"
  # The work corpus grows from run to run; the committed seeds stay small.
  status=0
  "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=4096 \
    -artifact_prefix="build-fuzz/findings/$target/" "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$log" || true
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|invariant broken|Test unit written' "$log" >&2 || true
    echo "fuzz: $target found a fault; the input and log are in build-fuzz/findings/$target/" >&2
    exit 1
  fi
done
