#!/usr/bin/env bash
# Lists the checks the last test run of a build folder skipped, with the reason each gave: a
# skipped check inside a passing test program would otherwise go unnoticed.
#   scripts/skipped_tests.sh BUILD_FOLDER
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
skipped="$(grep -hE '^SKIP   :|\[  SKIPPED \]' "$log" | sort -u || true)"
if [ -n "$skipped" ]; then
  echo "== Skipped checks ($1):"
  echo "$skipped"
fi
