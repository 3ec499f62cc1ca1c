#!/usr/bin/env bash
# Installs what the project needs, then configures and builds it in ./build (CMakePresets.json).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
