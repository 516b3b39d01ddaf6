# Sourced by the web build scripts: Debian's emscripten, set up to work offline.
# Its linker runs Node scripts that need acorn, which Debian keeps in its own folder of Node modules;
# a Node installed from elsewhere does not look there by itself.
if ! command -v emcc >/dev/null 2>&1; then
  echo "web: emcc is missing (Debian package emscripten)" >&2
  return 1 2>/dev/null || exit 1
fi
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
