#!/usr/bin/env bash
# Fuzzes the save file reader for a bounded time (default 60 s): tools/fuzz-save.sh [SECONDS].
# The same as tools/fuzz.sh save [SECONDS].
set -euo pipefail
exec "$(dirname "$0")/fuzz.sh" save "${1:-60}"
