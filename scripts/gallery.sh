#!/usr/bin/env bash
# Makes the README's pictures from the headless program's screenshots:
#   docs/contact-sheet.png  one frame of each part (0, the loading screen, to 10), half size
#   docs/frame-large.png    one frame at twice the size, with sharp square pixels
# Run it again whenever the art changes (the frames are exact, so the PNGs change only then),
# and look at the pictures: if a chosen frame no longer shows its part well, choose another.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh imagemagick
BIN=${BIN:-build/afterglow}
[ -x "$BIN" ] || { echo "gallery: build the program first (./test)" >&2; exit 1; }

# One frame per part, 0 to 10, each where the part shows itself well.
PART_FRAMES=(20 469 1614 2248 3407 3923 5190 6343 6989 7750 8550)
LARGE_FRAME=1614

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=()
for f in "${PART_FRAMES[@]}"; do shots+=(--screenshot "$f:$work/$f.png"); done
"$BIN" --headless --frames "${PART_FRAMES[-1]}" "${shots[@]}"

mkdir -p docs
# Half size by averaging each 2x2 block; no dates in the files, so the same frames give the
# same bytes.
tiles=()
for f in "${PART_FRAMES[@]}"; do tiles+=("$work/$f.png"); done
montage "${tiles[@]}" -filter Box -geometry 160x120+2+2 -tile 6x2 -background black -depth 8 \
  -strip -define png:exclude-chunks=date,time docs/contact-sheet.png
convert "$work/$LARGE_FRAME.png" -scale 200% -strip -define png:exclude-chunks=date,time docs/frame-large.png
echo "gallery: wrote docs/contact-sheet.png and docs/frame-large.png"
