#!/usr/bin/env bash
# The browser test: builds the native program and the web page, then drives Debian's Chromium,
# headless, from tests/web/browser-test.mjs (puppeteer-core from the npm registry, installed into
# tests/web/node_modules at the version its package-lock.json pins). The page's lock-step trace and
# canvas must equal the native headless show's; a real-time run must play with sound and its
# pictures on the beat, pause, end and play again without growing, and the page must meet its
# visitors well (link preview, loading, errors, touch, fullscreen, sharp scaling).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh chromium nodejs
command -v npm >/dev/null || scripts/deps.sh npm  # Debian's nodejs comes without it
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target afterglow
scripts/web-build.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/browser-test.mjs build/afterglow "${WEB_BUILD_DIR:-build-web}" "$(command -v chromium)"
