#!/usr/bin/env bash
# The show's icon from its own logo frame: the logo's "A" (part 10), brightened into the warm glow
# on night blue, SIZE x SIZE pixels, as PNG: the web page's favicon (64) and the console's launcher
# icon (32). Needs the native program (built into build/).
#   scripts/logo-icon.sh SIZE OUT.png
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: scripts/logo-icon.sh SIZE OUT.png" >&2; exit 2; }
scripts/deps.sh imagemagick
LOGO_FRAME=8335  # part 10: the logo, in grey
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/afterglow --headless --frames "$LOGO_FRAME" --screenshot "$LOGO_FRAME:$work/logo.png"
convert "$work/logo.png" -crop 34x34+15+137 +repage -colorspace gray -level 12%,100% -normalize \
  +level-colors '#02030f,#ffd08a' -filter box -resize "$1x$1" -strip -define png:exclude-chunks=date,time "$2"
