#!/usr/bin/env bash
# Builds Orvanel's page into build-web/ with emscripten (its build tree is
# build-emscripten/): index.html, the
# program's orvanel.js, .wasm and .data (the shader file), and page.js, the
# page's script bundled by esbuild from the npm packages pinned in
# web/package-lock.json, with PageTools.js, which it fetches after the first
# frame (the packages installed into web/node_modules when missing or
# older than the lock file). build-web/ is then a plain static site, and
# orvanel.html beside it the whole page in one file, which opens from disk.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
# Debian's emscripten needs Debian's node modules (acorn) whatever node runs it.
export NODE_PATH=/usr/share/nodejs

if [ ! -x web/node_modules/.bin/esbuild ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
    # The browser is the system's Chromium: puppeteer-core downloads none.
    (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
werror=OFF
[ "${CI:-}" = true ] && werror=ON
emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=Release -DORVANEL_WERROR="$werror" \
    -DORVANEL_WEB_SITE="$PWD/build-web" > /dev/null
cmake --build build-emscripten -j"$jobs"
