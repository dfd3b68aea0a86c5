#!/usr/bin/env bash
# Runs the console build's own tests (ctest under qemu-arm: the ARM routines against their
# portable twins, build-console/afterglow-armcheck, and the twin's first frames), then plays the whole show with the console's headless twin
# under QEMU's ARMv4T model (qemu-arm -cpu ti925t, user mode, which takes the old system-call
# convention) and compares its trace with the PC's headless trace, line for line, and its sound
# with the PC's, byte for byte: the decoder built from source for ARMv4T decodes exactly what
# Debian's x86 package does. Builds what is missing first.
#   scripts/console-twin.sh [FRAMES]    (default: the whole show)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh qemu-user
frames=${1:-}
[ -x build-console/afterglow-headless ] && [ -x build-console/afterglow-armcheck ] || scripts/console-build.sh
if [ ! -x build/afterglow ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target afterglow
fi
# The console build's own tests first: the ARM routines pixel for pixel their portable twins'.
ctest --test-dir build-console --output-on-failure
out=build-console/twin
mkdir -p "$out"
limit=()
[ -n "$frames" ] && limit=(--frames "$frames")
build/afterglow --headless --trace "$out/pc-trace.txt" --wav "$out/pc.wav" "${limit[@]}"
start=$(date +%s%N)
qemu-arm -cpu ti925t build-console/afterglow-headless --trace "$out/twin-trace.txt" --wav "$out/twin.wav" "${limit[@]}"
ms=$((($(date +%s%N) - start) / 1000000))
lines=$(wc -l < "$out/twin-trace.txt")
if ! cmp -s "$out/pc-trace.txt" "$out/twin-trace.txt"; then
  echo "console twin: its trace differs from the PC's; first differences:" >&2
  diff "$out/pc-trace.txt" "$out/twin-trace.txt" | head -10 >&2
  exit 1
fi
if ! cmp "$out/pc.wav" "$out/twin.wav" >&2; then
  echo "console twin: its sound differs from the PC's" >&2
  exit 1
fi
printf 'console twin: %d frames under qemu-arm -cpu ti925t in %d.%d s; trace and sound equal the PC'"'"'s\n' \
  "$lines" $((ms / 1000)) $((ms % 1000 / 100))
