#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need, and the npm
# packages of the page's browser test. Safe to run again: only what is missing is installed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  clang clang-format libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-wqy-microhei fonts-symbola fonts-noto-core
  libcairo2-dev libpango1.0-dev libsqlite3-dev
  poppler-utils qpdf mupdf-tools ghostscript locales
  cups cups-client libcups2-dev
  dpkg-dev debhelper devscripts desktop-file-utils appstream lintian autopkgtest man-db file git qt6-qpa-plugins
  clang-19 lld-19 wasi-libc libc++-19-dev-wasm32 libc++abi-19-dev-wasm32 libclang-rt-19-dev-wasm32 binaryen
  chromium firefox-esr
  xvfb xauth x11-utils xdotool openbox
  dbus at-spi2-core
)
# Node.js for the page's tests: Debian's, unless the machine has one already.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# puppeteer-core drives Debian's chromium; it downloads no browser of its own.
if [ ! -d web/node_modules/puppeteer-core ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
fi
