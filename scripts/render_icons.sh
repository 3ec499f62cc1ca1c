#!/usr/bin/env bash
# Renders the program's PNG icons (48, 128 and 256 pixels) from data/icons/ziredevev.svg.
# Run after changing the drawing; the PNGs are committed so that a build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
command -v rsvg-convert >/dev/null || { echo "render_icons: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
for size in 48 128 256; do
  rsvg-convert -w "$size" -h "$size" ziredevev.svg -o "ziredevev-$size.png"
done
