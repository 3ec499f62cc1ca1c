#!/usr/bin/env bash
# Sets everything up, builds, and runs every test (window tests on the offscreen platform), then
# lists the checks that were skipped and why (a printer test without print queues, say).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --preset default
bash scripts/skipped_tests.sh build
