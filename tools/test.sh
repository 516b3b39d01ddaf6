#!/usr/bin/env bash
# Checks that no tracked file holds a merge-conflict marker, that the docs name only paths that exist
# and that includes point down; builds everything twice (optimised, and under AddressSanitizer + UBSan), warnings as errors, and runs every test of both
# builds, the window tests included (the leak checker ignores the system's own leaks listed in
# tests/lsan.supp); then compiles the fuzz targets and tests with clang, so that code only g++ accepts is
# caught here, and runs each fuzz target a fixed number of times; then builds the web version and runs its
# browser test when this machine can (tools/web/test.sh says plainly when it skips them).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/check_conflict_markers.sh  # no merge left half done
tools/check_doc_paths.py  # the map names only paths that exist
tools/check_layers.py     # includes point down only
tools/install-deps.sh
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))  # a shared machine: eight at most
cmake --preset ci >/dev/null
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
# The two-hour balance simulations run in the optimised build only (label "simulation").
ctest --preset asan -j"$jobs" -LE simulation
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
# Every fuzz target for a fixed number of runs on its seeds (tools/fuzz.sh TARGET SECONDS runs one longer).
tools/fuzz.sh --ci
# CI has 90 minutes. Building the SDL2 family for the web from scratch (once per machine; it is cached
# outside the clone) takes about 10 minutes on two cores: with less than 25 minutes left, skip.
if [ "$SECONDS" -gt $((65 * 60)) ]; then
  echo "web: SKIPPED the web build and its browser test: the checks above took $((SECONDS / 60)) minutes," \
    "too little of CI's 90 is left"
else
  tools/web/test.sh
fi
