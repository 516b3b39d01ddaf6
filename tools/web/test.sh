#!/usr/bin/env bash
# The web build and its browser test (tests/web/), as tools/test.sh runs them: builds build-web/dist/
# and drives an emulated phone in headless chromium. Skips, saying why, when this machine cannot have
# what it needs (emscripten, chromium, the SDL2 family's Debian sources, puppeteer-core from npm) or
# when HOLDLINE_SKIP_WEB=1; a build or a test that fails fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
skip() {
  echo "web: SKIPPED the web build and its browser test: $*"
  exit 0
}
[ "${HOLDLINE_SKIP_WEB:-0}" = 1 ] && skip "HOLDLINE_SKIP_WEB=1"
cache="${HOLDLINE_WEB_CACHE:-${HOME:-/tmp}/.cache/holdline-web}"
export HOLDLINE_WEB_CACHE="$cache"

tools/install-deps.sh web || skip "emscripten, chromium or the content tools cannot be installed"
command -v node >/dev/null 2>&1 || skip "no node to run the browser test"
status=0
tools/web/build-deps.sh >/dev/null || status=$?
[ "$status" -eq 3 ] && skip "the Debian sources of the SDL2 family cannot be fetched"
[ "$status" -ne 0 ] && exit "$status"
tools/web.sh build

# puppeteer-core drives Debian's chromium; it is kept in the cache, beside the SDL2 build.
puppeteer_version=24.9.0
if [ ! -f "$cache/node/node_modules/puppeteer-core/package.json" ] ||
  ! grep -q "\"version\": \"$puppeteer_version\"" "$cache/node/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$cache/node"
  [ -f "$cache/node/package.json" ] || echo '{ "private": true }' >"$cache/node/package.json"
  npm install --prefix "$cache/node" --no-audit --no-fund --loglevel=error "puppeteer-core@$puppeteer_version" ||
    skip "puppeteer-core cannot be installed from npm"
fi
node --test --test-reporter=spec tests/web/
