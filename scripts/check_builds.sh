#!/usr/bin/env bash
# Builds and tests the project once more, with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (leak checking on) and warnings as errors: every test that can
# differ under another compiler or the sanitizers (the browser page and the package are the
# default build's). The fuzz targets are built here too (scripts/fuzz.sh runs them). The
# configuration is in CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -n "${ZALK_SETUP_DONE:-}" ] || bash scripts/setup.sh
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
bash scripts/skipped_tests.sh build-sanitize
