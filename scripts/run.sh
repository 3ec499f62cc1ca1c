#!/usr/bin/env bash
# Sets everything up, builds, and scores an example case with zalk-score.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/programs/zalk-score/zalk-score 20 30
