#!/usr/bin/env bash
# A check by hand of pausing in a window: plays the show under Xvfb (no screen needed), pauses it
# with Space for a few seconds, takes an F12 screenshot while paused, resumes, and then reports
# what the trace shows across the pause. Real time runs the window, so this is no CI test; the
# headless --pause test pins the frames exactly.
#   [ARGS=--no-sound] scripts/pause-check.sh [seconds before the pause] [seconds paused]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xvfb xdotool imagemagick python3
BIN=${BIN:-build/afterglow}
[ -x "$BIN" ] || { echo "build first: ./test" >&2; exit 1; }
before=${1:-6}
held=${2:-3}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
source scripts/xvfb.sh
start_xvfb "$work"
(cd "$work" && exec "$OLDPWD/$BIN" --frames 1500 ${ARGS:-} --trace trace.txt 2>stderr.txt) &
show=$!
sleep "$before"
window=$(xdotool search --sync --name '^Afterglow')
xdotool windowfocus --sync "$window" key space
sleep 0.5
echo "title while paused: $(xdotool getwindowname "$window")"
import -window root "$work/paused-screen.png"
xdotool key F12
sleep "$held"
xdotool key space
sleep 0.5
echo "title after resuming: $(xdotool getwindowname "$window")"
wait "$show"
cat "$work/stderr.txt"
shot=$(ls "$work"/afterglow-*.png)
# The frame the pause held, found by the screenshot's picture hash (FNV-1a 64 over RGB565).
hash=$(convert "$shot" rgb:- | python3 -c '
import sys
d = sys.stdin.buffer.read(); h = 0xcbf29ce484222325
for i in range(0, len(d), 3):
    p = (d[i] >> 3) << 11 | (d[i + 1] >> 2) << 5 | d[i + 2] >> 3
    for b in (p & 0xFF, p >> 8): h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
print("%016x" % h)')
held_line=$(grep -n " $hash\$" "$work/trace.txt" | tail -1 | cut -d: -f1 || true)
if [ -n "$held_line" ]; then
  echo "held at frame $held_line (the screenshot's hash); the trace around it:"
  sed -n "$((held_line - 2)),$((held_line + 3))p" "$work/trace.txt"
else
  echo "the screenshot's hash $hash is in no trace line" >&2
fi
echo "frames in the trace: $(wc -l <"$work/trace.txt") (the run stops after 1500 frames)"
awk 'NR > 1 && $1 != prev + 1 { print "frame numbers jump at line " NR; bad = 1 } { prev = $1 } END { if (!bad) print "frame numbers: no gap" }' "$work/trace.txt"
awk 'NR > 30 && $2 - last > 8192 { print "music clock jumps by " $2 - last " at frame " $1 } { last = $2 }' "$work/trace.txt" | head -3
echo "music clock steps: largest $(awk 'NR > 30 { d = $2 - last; if (d > m) m = d } { last = $2 } END { print m }' "$work/trace.txt") units (one buffer: 4096)"
cp "$shot" "$work/trace.txt" "$work/paused-screen.png" /tmp/ 2>/dev/null || true
echo "screenshot while paused: $(basename "$shot"), kept with the trace and the screen in /tmp"
