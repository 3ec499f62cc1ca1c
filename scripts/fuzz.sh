#!/usr/bin/env bash
# Builds the libFuzzer targets (the sanitize preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes them for SECONDS in all (default 60), starting from
# their committed seed corpora: as many targets at once as the machine has cores, the time split
# so that the whole run takes about SECONDS. Any crash, sanitizer report or broken invariant
# fails the script and leaves the input in build-sanitize/fuzz-findings/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
[ -n "${ZALK_SETUP_DONE:-}" ] || bash scripts/setup.sh

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(entry_checks_fuzz data_file_fuzz csv_reader_fuzz batch_scoring_fuzz batch_run_fuzz
           program_case_fuzz print_layout_fuzz record_reader_fuzz)
fi
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target "${targets[@]}"

cores="$(nproc)"
at_once=$(( cores < ${#targets[@]} ? cores : ${#targets[@]} ))
each=$(( seconds * at_once / ${#targets[@]} ))
[ "$each" -ge 5 ] || each=5
echo "== ${#targets[@]} fuzz targets, $at_once at a time, ${each}s each"

out=build-sanitize/fuzz-findings
fuzz_one() { # TARGET: runs it, prints its figures; fails with its findings named
  local target="$1" work="build-sanitize/fuzz-corpus/$1" log="$out/$1/log.txt" status=0
  mkdir -p "$work" "$out/$target"
  # The work corpus grows from run to run; the committed seeds stay small.
  "build-sanitize/fuzz/$target" -max_total_time="$each" -print_final_stats=1 -rss_limit_mb=4096 \
    -artifact_prefix="$out/$target/" "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  echo "$target: $(grep -E '^stat::(number_of_executed_units|new_units_added)' "$log" | tr -s ' ' | tr '\n' ' ')"
  if [ "$status" -ne 0 ]; then
    grep -E 'ERROR|SUMMARY|invariant broken|Test unit written' "$log" >&2 || true
    echo "fuzz: $target found a fault; the input and log are in $out/$target/" >&2
    return 1
  fi
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$at_once" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
