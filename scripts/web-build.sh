#!/usr/bin/env bash
# Builds the web page into build-web/ with Debian's Emscripten: index.html, page.css and page.js,
# and afterglow.js + afterglow.wasm (the show, its decoder and the asset bank inside).
# Serve it with  python3 -m http.server -d build-web 8000  and open http://localhost:8000/
# WEB_BUILD_DIR chooses another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh emscripten nodejs
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # where Emscripten's tools find acorn
dir=${WEB_BUILD_DIR:-build-web}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$jobs"
# What a visitor downloads: plain, and compressed as a static host sends it.
node -e '
  const fs = require("fs"), zlib = require("zlib");
  let raw = 0, gzip = 0, brotli = 0;
  for (const f of ["index.html", "page.css", "page.js", "afterglow.js", "afterglow.wasm"]) {
    const data = fs.readFileSync(process.argv[1] + "/" + f);
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(data).length;
  }
  const mb = (n) => (n / 1048576).toFixed(2) + " MiB";
  console.log(`web page in ${process.argv[1]}/: ${mb(raw)}, ${mb(gzip)} gzip, ${mb(brotli)} brotli`);
' "$dir"
