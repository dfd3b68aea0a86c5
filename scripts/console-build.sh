#!/usr/bin/env bash
# Builds the console program and its headless twin with Debian's gcc-arm-none-eabi and newlib:
#   build-console/afterglow.gpe        the console program (the gp2x board), for the SD card
#   build-console/afterglow-headless   the same toolchain, layer and show on the headless board,
#                                      to run under qemu-arm -cpu ti925t (scripts/console-twin.sh)
# Both are static ARMv4T ELFs with the asset bank inside; the asset generator is built and run for
# the build machine on the way. Then both are checked for instructions the ARMv4T lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh gcc-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-newlib binutils-arm-none-eabi
dir=${BUILD_DIR:-build-console}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/arm-console.cmake -DAFTERGLOW_CONSOLE=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$jobs"
scripts/armv4t-check.sh "$dir/afterglow.gpe" "$dir/afterglow-headless"
for elf in "$dir/afterglow.gpe" "$dir/afterglow-headless"; do
  echo "$elf: $(stat -c %s "$elf") bytes"
done
