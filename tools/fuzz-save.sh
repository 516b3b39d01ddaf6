#!/usr/bin/env bash
# Fuzzes the save file reader for a bounded time (default 60 s): tools/fuzz-save.sh [SECONDS]
# Builds with the `fuzz` preset (clang, libFuzzer, ASan + UBSan). New inputs go to fuzz/corpus-work/save;
# the seeds in fuzz/save/corpus stay as they are. A crash leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_save -j"$(nproc)"
mkdir -p fuzz/corpus-work/save
cd build-fuzz
./bin/fuzz_save -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  ../fuzz/corpus-work/save ../fuzz/save/corpus
