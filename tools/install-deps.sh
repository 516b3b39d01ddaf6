#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need; does nothing when all are there.
#   tools/install-deps.sh        the desktop build and its tests
#   tools/install-deps.sh web    the web build (emscripten, the content tools) and its browser test
#   tools/install-deps.sh peers  another 2D framework for bench/peers/run.sh (a measuring tool only)
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libdeflate-dev libpugixml-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool)
if [ "${1:-}" = web ]; then
  # dpkg-dev unpacks the SDL2 family's Debian sources; vorbis-tools, python3-fonttools and pngquant make
  # the content small; chromium and npm (for puppeteer-core) run the browser test.
  packages=(cmake ninja-build nlohmann-json3-dev emscripten dpkg-dev vorbis-tools python3-fonttools pngquant
    chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
# The balance plot (tools/plot_timeline.py) draws with matplotlib.
[ "${1:-}" = balance ] && packages=(python3-matplotlib)
# bench/peers/run.sh draws the crowded fight with LÖVE (Debian's love) beside our own renderer.
[ "${1:-}" = peers ] && packages=(love xvfb xauth)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
