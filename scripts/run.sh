#!/usr/bin/env bash
# Sets everything up, builds, and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/programs/ziredevev/ziredevev
