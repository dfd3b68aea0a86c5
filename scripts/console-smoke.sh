#!/usr/bin/env bash
# Runs the real console program (build-console/afterglow.gpe: the gp2x board and its audio thread)
# under qemu-arm -cpu ti925t with stand-ins for its devices and for the co-processor, which the
# stand-in plays with the PC decoder side over the same memory. QEMU's -L folder
# redirects the program's opens: /dev/mem becomes a sparse file and /dev/dsp a FIFO, both served
# by tests/console/devmemstandin.cpp (vertical sync at 60 Hz, buttons released, the sound drained
# at SPEED times real time, default 8), so the show plays to its end by itself. The launcher is not
# there, so the program ends with a plain exit. Checks the registers it left, the page flips and
# the sound.
#   scripts/console-smoke.sh [SPEED]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -e /dev/mem ]; then
  # A redirection that went wrong would map this machine's own physical memory.
  echo "console smoke run: skipped on a machine with /dev/mem"
  exit 0
fi
scripts/deps.sh qemu-user
[ -x build-console/afterglow.gpe ] || scripts/console-build.sh
out=build-console/smoke
rm -rf "$out"
mkdir -p "$out/root/dev"
truncate -s $((0xC0010000)) "$out/root/dev/mem"
mkfifo "$out/root/dev/dsp"
g++ -std=c++20 -O2 -Wall -Wextra -Werror -Isrc tests/console/devmemstandin.cpp src/audio/decoder.cpp \
  src/audio/decodermemory.cpp -o "$out/devmemstandin" -lvorbisidec -pthread
"$out/devmemstandin" "$out/root/dev/mem" "$out/root/dev/dsp" "${1:-8}" > "$out/standin.txt" &
standin=$!
start=$(date +%s%N)
status=0
timeout 300 qemu-arm -cpu ti925t -L "$out/root" build-console/afterglow.gpe > "$out/stdout.txt" 2> "$out/stderr.txt" || status=$?
ms=$((($(date +%s%N) - start) / 1000000))
kill -TERM "$standin"
wait "$standin"
reg() { od -An -tx2 -j $((0xC0000000 + $1)) -N2 "$out/root/dev/mem" | tr -d ' '; }
failures=()
[ "$status" -eq 0 ] || failures+=("exit status $status")
[ "$(reg 0x28DA)" = 04ab ] || failures+=("layer control 0x$(reg 0x28DA)")
[ "$(reg 0x290C)" = 0280 ] || failures+=("stride 0x$(reg 0x290C)")
[ "$(reg 0x0910)" = 5904 ] || failures+=("PLL 0x$(reg 0x0910), not 240 MHz")
[ "$(reg 0x3B48)" = 0083 ] || failures+=("co-processor reset 0x$(reg 0x3B48), not held")
read -r flips sound nonzero < "$out/standin.txt"
[ "$flips" -gt 500 ] || failures+=("only $flips page flips seen")
# The show's 145 s of music are 25.6 MB; a silent stream would be zeros.
[ "$sound" -gt 25000000 ] && [ "$nonzero" -gt $((sound / 2)) ] || failures+=("sound: $sound bytes, $nonzero not zero")
if [ ${#failures[@]} -gt 0 ]; then
  echo "console smoke run failed: ${failures[*]}" >&2
  cat "$out/stderr.txt" >&2
  exit 1
fi
echo "console smoke run: afterglow.gpe played to its end in $((ms / 1000)).$((ms % 1000 / 100)) s; $flips flips seen, $sound bytes of sound"
