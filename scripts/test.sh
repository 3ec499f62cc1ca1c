#!/usr/bin/env bash
# Sets everything up, builds, and runs every test (window tests on the offscreen platform), then
# lists the checks that were skipped and why (a printer test without print queues, say) and makes
# sure every test has a time limit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --preset default
cmake -DBUILD=build -P cmake/check_test_timeouts.cmake
bash scripts/skipped_tests.sh build
