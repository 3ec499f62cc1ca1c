#!/usr/bin/env bash
# Builds and tests the project twice more, running what can differ under each (the browser
# page and the package are the default build's): with clang, and with g++ under
# AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on); both with warnings as
# errors. The configurations are in CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${ZALK_SETUP_DONE:-}" ] || bash scripts/setup.sh

for preset in clang asan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  bash scripts/skipped_tests.sh "build-$preset"
done
