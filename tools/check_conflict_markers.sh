#!/usr/bin/env bash
# Fails when a tracked file still holds a merge-conflict marker: a merge that was never finished.
set -euo pipefail
cd "$(dirname "$0")/.."
# A marker is seven of <, = or > at the start of a line, then a space or the line's end.
if hits=$(git grep -nIE '^(<{7}|={7}|>{7})( |$)' -- . ':!tools/check_conflict_markers.sh'); then
  echo "merge-conflict markers left in tracked files:" >&2
  echo "$hits" >&2
  exit 1
fi
