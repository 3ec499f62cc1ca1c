#!/usr/bin/env bash
# Builds the Debian package from debian/ as Debian builds its packages (dpkg-buildpackage, the
# flags dpkg-buildflags gives, the headless tests), in a clean copy of the tracked files:
# build-package/ziredevev_<version>_amd64.deb. Installs only what debian/control names as
# build dependencies.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if ! command -v dpkg-checkbuilddeps >/dev/null || ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends dpkg-dev
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get build-dep -y ./
fi
rm -rf build-package
mkdir -p build-package/source
git ls-files -z | xargs -0 cp --parents -t build-package/source
(cd build-package/source && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b)
ls build-package/*.deb
