#!/usr/bin/env bash
# The game as a web page for phones.
#   tools/web.sh [--port N]   installs what is missing, builds into build-web/dist/ and serves that folder
#                             on 127.0.0.1 (default port 8080)
#   tools/web.sh build        builds only
# The SDL2 family for WebAssembly is built once into $HOLDLINE_WEB_CACHE (default ~/.cache/holdline-web)
# and reused from there by every clone.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    build) mode=build ;;
    --port) port="$2"; shift ;;
    --port=*) port="${1#--port=}" ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument \"$1\" (try --help)" >&2; exit 2 ;;
  esac
  shift
done
cache="${HOLDLINE_WEB_CACHE:-${HOME:-/tmp}/.cache/holdline-web}"
export HOLDLINE_WEB_CACHE="$cache"

tools/install-deps.sh web
source tools/web/emsdk-env.sh
deps=$(tools/web/build-deps.sh | tail -1)

# HOLDLINE_JOBS caps the compile jobs on a shared machine.
jobs=${HOLDLINE_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset web -DHOLDLINE_WEB_DEPS="$deps" >/dev/null
cmake --build --preset web --target holdline -j"$jobs"

dist=build-web/dist
mkdir -p "$dist/icons"
# What the first minutes do not show goes into a second package, downloaded after the first frame.
python3 tools/web/stage_content.py content build-web/content "$cache/stage" build-web/holdline-later.data
# The rest of the content as one package the page downloads and unpacks at /content before the game starts.
if ! (cd build-web && python3 /usr/share/emscripten/tools/file_packager.py dist/holdline.data \
  --preload content@/content --js-output=dist/holdline.data.js --no-node 2>packager.log); then
  cat build-web/packager.log >&2
  exit 1
fi
cp build-web/bin/holdline.js build-web/bin/holdline.wasm build-web/holdline-later.data "$dist/"
cp app/holdline/web/index.html app/holdline/web/manifest.webmanifest "$dist/"
cp app/holdline/web/icons/*.png "$dist/icons/"
# The build's name in the page and the offline worker (sw.js) that keeps this build's files.
build=$(python3 tools/web/offline_copy.py "$dist" app/holdline/web/sw.js)

size() { stat -c %s "$1"; }
total=$(($(size "$dist/holdline.wasm") + $(size "$dist/holdline.js") + $(size "$dist/holdline.data") +
  $(size "$dist/holdline.data.js") + $(size "$dist/holdline-later.data")))
echo "web: built $dist, build $build (wasm $(size "$dist/holdline.wasm"), js $(size "$dist/holdline.js"), data" \
  "$(size "$dist/holdline.data"), later data $(size "$dist/holdline-later.data") bytes;" \
  "$((total / 1024)) KiB in all before compression)"

[ "$mode" = build ] && exit 0
echo "web: serving $dist at http://127.0.0.1:$port/index.html (add ?scene=combat for the fight); Ctrl+C stops"
cd "$dist"
exec python3 -m http.server "$port" --bind 127.0.0.1
