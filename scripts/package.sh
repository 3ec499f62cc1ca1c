#!/usr/bin/env bash
# Builds the Debian package of the two programs: build-package/ziredevev_<version>-1_amd64.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DZALK_BUILD_TESTS=OFF \
  -DZALK_BUILD_BENCH=OFF >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB)
ls build-package/*.deb
