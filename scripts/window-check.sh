#!/usr/bin/env bash
# A window run as a user makes one, for CI: the program (by default the sanitizer build) plays in
# a window under Xvfb with SDL's dummy sound device (so the sound thread runs), the keys jump to
# parts 3, 6 and 10 and back to the start, and Escape ends it. It passes when the program ends
# with status 0 (under the sanitizers: no error and no leak of its own) and its trace goes on past
# the jumps. About 15 s; bounded by a timeout.
#   scripts/window-check.sh [program]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh xvfb xdotool
BIN=${1:-build-asan/afterglow}
[ -x "$BIN" ] || { echo "build first: $BIN" >&2; exit 1; }
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
source scripts/xvfb.sh
start_xvfb "$work"
(cd "$work" && exec timeout --signal=KILL 90 "$OLDPWD/$BIN" --frames 3000 --trace trace.txt 2>stderr.txt) &
show=$!
window=$(timeout 60 xdotool search --sync --name '^Afterglow')
sleep 2
for key in 3 6 0 Home; do
  xdotool windowfocus --sync "$window" key "$key"
  sleep 1.5
done
xdotool windowfocus --sync "$window" key Escape
status=0
wait "$show" || status=$?
cat "$work/stderr.txt"
frames=$(wc -l <"$work/trace.txt")
echo "window run: status $status, $frames frames shown, keys 3 6 0 Home Escape"
[ "$status" -eq 0 ] && [ "$frames" -gt 100 ]
