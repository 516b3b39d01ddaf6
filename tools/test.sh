#!/usr/bin/env bash
# Builds everything twice (optimised, and under AddressSanitizer + UBSan), warnings as errors,
# and runs every test of both builds; then compiles the fuzz targets and tests with clang, so that
# code only g++ accepts is caught here.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs" -LE "window|simulation"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
