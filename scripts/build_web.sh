#!/usr/bin/env bash
# Builds the scorer for the browser into web/dist/: the engine compiled to WebAssembly with
# Debian's clang-19 (target wasm32-wasi, no toolchain downloaded), the page and its loader.
#   scripts/build_web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
out=web/dist
work=build-web
mkdir -p "$out" "$work"

# The version header the native build configures, made the same way here.
version="$(sed -nE 's/^project\(zalk VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"
sed "s/@PROJECT_VERSION@/$version/" engine/program_version.h.in > "$work/program_version.h"

# Only what the page needs: entry checks, scoring, the report text and the profile's axis.
sources=(case_scoring entry_checks worksheet_entries scale_scores distributions number_format results_report
         score_figures program_config clinical_report)
objects=()
for source in "${sources[@]}"; do
  clang++-19 --target=wasm32-wasi --sysroot=/usr -std=c++20 -O2 -fno-exceptions -ffp-contract=off \
    -Wall -Wextra -Wpedantic -Werror -Iengine -I"$work" -c "engine/$source.cpp" -o "$work/$source.o"
  objects+=("$work/$source.o")
done
clang++-19 --target=wasm32-wasi --sysroot=/usr -std=c++20 -O2 -fno-exceptions -Wall -Wextra -Werror \
  -Iengine -I"$work" -c web/src/zalk_web.cpp -o "$work/zalk_web.o"
# A reactor: no main; the page calls the exported functions after _initialize.
clang++-19 --target=wasm32-wasi --sysroot=/usr -fuse-ld=lld -mexec-model=reactor -O2 -fno-exceptions \
  -Wl,--strip-all "${objects[@]}" "$work/zalk_web.o" -o "$out/zalk.wasm"

# The page: the engine's texts written in, the loader inline.
node web/assemble/assemble_page.mjs web/src/index.html web/src/zalk.js "$out/zalk.wasm" "$out/index.html"
cp web/src/manifest.webmanifest "$out/"
rm -f "$out/zalk.js"
mkdir -p "$out/icons"
cp data/icons/ziredevev-48.png data/icons/ziredevev-128.png data/icons/ziredevev-256.png "$out/icons/"
# For pages opened from file://, where fetch() cannot read the module, the same bytes as a script.
{ printf '// The WebAssembly module, for pages opened from a file.\nwindow.ZALK_WASM_BASE64 = "'
  base64 -w0 "$out/zalk.wasm"
  printf '";\n'; } > "$out/zalk-wasm.js"
# The offline copy is named after what it holds, so that a new build replaces the old one.
build_id="$(cat "$out/index.html" "$out/zalk.wasm" | sha256sum | cut -c1-16)"
sed "s/@BUILD_ID@/$build_id/" web/src/sw.js > "$out/sw.js"
ls -l "$out"
