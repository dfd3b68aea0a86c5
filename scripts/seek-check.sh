#!/usr/bin/env bash
# A check by hand of the window's seek bar: plays the show under Xvfb (no screen needed) at
# scale 3, brings the bar up with the pointer (a screenshot of it), drags the knob to a moment and
# lets go, then seeks 5 s back and forward with the arrow keys. Every jump lands on the frame the
# whole headless run shows there: the first trace line after each jump equals the whole run's
# first line at that music position (the frames after it are real time, which no other run
# repeats). Real time runs the window, so this is no CI test; the headless --start tests pin
# the frames exactly.
#   scripts/seek-check.sh [folder for the screenshot, default: a temporary one]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xvfb xdotool imagemagick
BIN=${BIN:-build/afterglow}
[ -x "$BIN" ] || { echo "build first: ./test" >&2; exit 1; }
work=$(mktemp -d)
out=${1:-$work}
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/xvfb.sh
start_xvfb "$work"
"$BIN" --headless --trace "$work/whole.txt"
(cd "$work" && exec "$OLDPWD/$BIN" --scale 3 --frames 2400 --trace trace.txt 2>stderr.txt) &
show=$!
window=$(xdotool search --sync --name '^Afterglow')
sleep 4
# At scale 3 the picture is 960x720 and the track runs from x 30 to 930, 63 rows above its bottom.
xdotool mousemove --window "$window" 400 300
sleep 0.2
xdotool mousemove --window "$window" 420 320
sleep 0.5
import -window "$window" "$out/seek-bar-window.png"
xdotool mousemove --window "$window" 200 657 mousedown 1
sleep 0.2
xdotool mousemove --window "$window" 500 657
sleep 0.2
xdotool mousemove --window "$window" 700 657
sleep 0.3
import -window "$window" "$out/seek-bar-dragging.png"
xdotool mouseup 1
echo "dragged to x 700: music position $(((700 - 30) * 12800000 / 900)) expected"
sleep 3
xdotool key --window "$window" Left
sleep 3
xdotool key --window "$window" Right
sleep 3
kill -INT "$show"
wait "$show" || true
# Each jump: the music clock goes back, or leaps on by more than a few buffers.
awk 'NR > 1 && ($2 < last || $2 - last > 20000) { print $2, $3, $4, $5 } { last = $2 }' "$work/trace.txt" >"$work/jumps.txt"
[ -s "$work/jumps.txt" ] || { echo "no jump in the window's trace" >&2; exit 1; }
status=0
while read -r position part cue hash; do
  want=$(awk -v p="$position" '$2 == p { print $2, $3, $4, $5; exit }' "$work/whole.txt")
  if [ "$want" = "$position $part $cue $hash" ]; then
    echo "jump to $position (part $part, cue $cue): the whole run's frame"
  else
    echo "jump to $position: '$position $part $cue $hash', the whole run's: '$want'" >&2
    status=1
  fi
done <"$work/jumps.txt"
echo "screenshots: $out/seek-bar-window.png $out/seek-bar-dragging.png"
exit $status
