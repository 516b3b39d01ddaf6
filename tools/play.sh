#!/usr/bin/env bash
# Builds the game and starts it; extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target holdline -j"$(nproc)"
exec build-release/bin/holdline "$@"
