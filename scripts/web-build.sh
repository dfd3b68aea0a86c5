#!/usr/bin/env bash
# Builds the web page into build-web/ with Debian's Emscripten: index.html, page.css and page.js,
# afterglow.js + afterglow.wasm (the show, its decoder and the asset bank inside), and the link's
# pictures, made from the headless program's own screenshots (as the README's): preview.png, the
# picture a shared link shows, and favicon.png, the program's icon (the logo's first letter).
# Serve it with  python3 -m http.server -d build-web 8000  and open http://localhost:8000/
# WEB_BUILD_DIR chooses another folder; the native program is built in build/ for the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh emscripten nodejs imagemagick
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # where Emscripten's tools find acorn
dir=${WEB_BUILD_DIR:-build-web}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$jobs"

# The link's pictures. The frames are exact, so the files change only when the art does.
PREVIEW_FRAME=1614  # part 2, as the README's large picture
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target afterglow afterglow_share
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/afterglow --headless --frames "$PREVIEW_FRAME" --screenshot "$PREVIEW_FRAME:$work/preview.png"
# 1200x630, as link previews are shown: the picture as large as fits, centred on black.
convert "$work/preview.png" -filter point -resize 840x630 -background black -gravity center \
  -extent 1200x630 -strip -define png:exclude-chunks=date,time "$dir/preview.png"
# The favicon is the desktop icon (tools/install/icon.cpp), at 64x64.
cp build/share/icons/hicolor/64x64/apps/org.afterglowdemo.Afterglow.png "$dir/favicon.png"

# What a visitor downloads: plain, and compressed as a static host sends it (the preview
# picture only goes to the sites that show the link).
node -e '
  const fs = require("fs"), zlib = require("zlib");
  let raw = 0, gzip = 0, brotli = 0;
  for (const f of ["index.html", "page.css", "page.js", "afterglow.js", "afterglow.wasm", "favicon.png"]) {
    const data = fs.readFileSync(process.argv[1] + "/" + f);
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 9 }).length;
    brotli += zlib.brotliCompressSync(data).length;
  }
  const mb = (n) => (n / 1048576).toFixed(2) + " MiB";
  console.log(`web page in ${process.argv[1]}/: ${mb(raw)}, ${mb(gzip)} gzip, ${mb(brotli)} brotli`);
' "$dir"
