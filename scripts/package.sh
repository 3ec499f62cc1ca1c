#!/usr/bin/env bash
# Builds the Debian package as Debian builds its packages: the source package first
# (scripts/source_package.sh), then the binary package from it with dpkg-buildpackage (the flags
# dpkg-buildflags gives, the headless tests): build-package/ziredevev_<version>_amd64.deb.
# Installs only what debian/control names as build dependencies.
#   package.sh [REVISION]   (default: the release tag where it exists, otherwise the working tree)
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if ! command -v dpkg-checkbuilddeps >/dev/null || ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends dpkg-dev
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get build-dep -y ./
fi
dsc="$(bash scripts/source_package.sh build-package "${1:-}" | tail -1)"
(cd build-package && dpkg-source -x "$dsc" source >/dev/null)
(cd build-package/source && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b)
rm -rf build-package/source
ls build-package/*.deb
