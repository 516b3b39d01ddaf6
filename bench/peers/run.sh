#!/usr/bin/env bash
# The crowded fight's drawing, ours against another 2D framework's (LÖVE, from Debian's `love`), both
# through OpenGL on the same display and the same processor core: the same frames, images and font.
#   bench/peers/run.sh [BUILD_DIR]     (default build-ci; installs love when it is missing)
# Without a display it starts Xvfb, where OpenGL is Mesa's llvmpipe: the figures then say what a
# software rasteriser costs, which is mostly the pixels shaded.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-ci}
"$root/tools/install-deps.sh" peers
cmake --build "$build" --target peer_crowd >/dev/null
work=${PEER_DIR:-$(mktemp -d)}
run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x720x24" "$@"; fi
}
core=${PEER_CORE:-2}
(cd "$root" && "$build/bin/peer_crowd" record "$work/crowd")
for round in 1 2 3; do
  echo "round $round"
  run taskset -c "$core" "$build/bin/peer_crowd" replay "$work/crowd"
  run taskset -c "$core" love "$root/bench/peers/love" "$work/crowd"
done
cp "$HOME/.local/share/love/holdline-peer-crowd/love-300.png" "$work/crowd/" 2>/dev/null || true
echo "frame 300 of each: $work/crowd/ours-300.png, $work/crowd/love-300.png"
