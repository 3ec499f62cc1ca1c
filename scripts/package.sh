#!/usr/bin/env bash
# Builds the Debian package of the two programs: build-package/ziredevev_<version>-1_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset package >/dev/null
cmake --build --preset package
(cd build-package && cpack -G DEB)
ls build-package/*.deb
