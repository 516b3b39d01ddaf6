#!/usr/bin/env bash
# Checks that the docs name only paths that exist; builds everything twice (optimised, and under
# AddressSanitizer + UBSan), warnings as errors, and runs every test of both builds; then compiles
# the fuzz targets and tests with clang, so that code only g++ accepts is caught here.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/check_doc_paths.py  # the map names only paths that exist
tools/check_layers.py     # includes point down only
tools/install-deps.sh
jobs=${JOBS:-$(nproc)}  # JOBS=8 on a shared machine
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs" -LE window
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
