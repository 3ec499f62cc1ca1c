#!/usr/bin/env bash
# Builds and tests the project twice more: with clang, and with g++ under AddressSanitizer and
# UndefinedBehaviorSanitizer (leak checking on); both with warnings as errors for our own code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

echo "== clang build, warnings as errors"
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZALK_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-clang
ctest --test-dir build-clang --output-on-failure -j2

echo "== g++ with AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZALK_SANITIZE=ON \
  -DZALK_WARNINGS_AS_ERRORS=ON -DZALK_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j2
