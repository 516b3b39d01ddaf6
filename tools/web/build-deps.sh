#!/usr/bin/env bash
# Builds the SDL2 family (SDL2, SDL2_image with stb, SDL2_ttf with freetype, SDL2_mixer with its own
# Ogg Vorbis and WAV readers) and pugixml for WebAssembly from Debian's source packages, once, into
# a cache folder outside the clone, and prints that folder's install prefix as its last line.
#
#   tools/web/build-deps.sh            # uses $HOLDLINE_WEB_CACHE, default ~/.cache/holdline-web
#
# The sources come through an apt configuration of this build's own (a deb-src entry beside a copy of
# the system's sources), so the system's apt setup is left as it is. The prefix is named after the
# recipe's version: bump it when a recipe below changes, so that every cache (CI's too) builds afresh.
# Exit status 3: the sources could not be had (no package sources, no network); 1: a build failed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${HOLDLINE_WEB_CACHE:-${HOME:-/tmp}/.cache/holdline-web}"
recipe=1
prefix="$cache/deps-$recipe"
# nlohmann-json is headers only: the system's copy serves (the wasm compiler must not see the rest of
# /usr/include).
copy_json() {
  if [ ! -d "$prefix/include/nlohmann" ]; then
    [ -d /usr/include/nlohmann ] || { echo "web: nlohmann-json3-dev is missing" >&2; exit 1; }
    mkdir -p "$prefix/include"
    cp -r /usr/include/nlohmann "$prefix/include/"
  fi
}
if [ -f "$prefix/.done" ]; then
  copy_json
  echo "$prefix"
  exit 0
fi

source "$here/emsdk-env.sh"
jobs="${HOLDLINE_WEB_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8

# Debian's own sources, fetched with a private apt state.
apt_dir="$cache/apt"
mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,etc/sources.list.d,etc/preferences.d}
rm -f "$apt_dir/etc/sources.list.d/"*
: >"$apt_dir/etc/sources.list"
found_sources=0
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  if grep -q '^Types:.*\bdeb\b' "$f"; then
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/etc/sources.list.d/$(basename "$f")"
    found_sources=1
  fi
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/etc/sources.list"
  [ -s "$apt_dir/etc/sources.list" ] && found_sources=1
fi
if [ "$found_sources" -eq 0 ]; then
  echo "web: no Debian package sources in /etc/apt to fetch the SDL2 sources from" >&2
  exit 3
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/etc/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Etc::Preferences=$apt_dir/etc/preferences" -o "Dir::Etc::PreferencesParts=$apt_dir/etc/preferences.d"
  -o "APT::Sandbox::User=root" -qq)
src="$prefix.src"
rm -rf "$src" "$prefix"
mkdir -p "$src"
if ! apt-get "${apt_opts[@]}" update || ! (cd "$src" && apt-get "${apt_opts[@]}" source --download-only \
  libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype pugixml >/dev/null); then
  echo "web: the Debian sources of the SDL2 family could not be fetched" >&2
  exit 3
fi
for dsc in "$src"/*.dsc; do
  (cd "$src" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
done

common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" -G Ninja)
build() {  # build NAME-GLOB CMAKE-ARGS...
  local dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -1)
  shift
  echo "web: building $(basename "$dir") for WebAssembly" >&2
  emcmake cmake -S "$dir" -B "$dir/build-wasm" "${common[@]}" "$@" >"$dir/build-wasm.log" 2>&1 ||
    { tail -30 "$dir/build-wasm.log" >&2; exit 1; }
  cmake --build "$dir/build-wasm" -j"$jobs" >>"$dir/build-wasm.log" 2>&1 || { tail -30 "$dir/build-wasm.log" >&2; exit 1; }
  cmake --install "$dir/build-wasm" >>"$dir/build-wasm.log" 2>&1 || { tail -30 "$dir/build-wasm.log" >&2; exit 1; }
}

build 'libsdl2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build 'freetype-*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build 'libsdl2-image-*' -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_PNG=ON
build 'libsdl2-ttf-*' -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
build 'libsdl2-mixer-*' -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build 'pugixml-*' -DPUGIXML_BUILD_TESTS=OFF

rm -rf "$src"
copy_json
touch "$prefix/.done"
echo "$prefix"
