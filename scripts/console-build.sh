#!/usr/bin/env bash
# Builds the console program and its headless twin with Debian's gcc-arm-none-eabi and newlib:
#   build-console/afterglow.gpe        the console program (the gp2x board), for the SD card,
#                                      stripped; afterglow-unstripped.gpe beside it as linked
#   build-console/afterglow-sdcard.zip the folder afterglow/ for the SD card: afterglow.gpe, its
#                                      icon afterglow.png (32x32) and afterglow.txt (what it is,
#                                      the buttons, the flashing warning, what to do if it fails)
#   build-console/afterglow-headless   the same toolchain, layer and show on the headless board,
#                                      to run under qemu-arm -cpu ti925t (scripts/console-twin.sh)
# Both are static ARMv4T ELFs with the asset bank inside; the asset generator is built and run for
# the build machine on the way. Then both are checked for instructions the ARMv4T lacks. The icon
# is the desktop's (tools/install/icon.cpp, from the show's logo frame, in the native build/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh gcc-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-newlib binutils-arm-none-eabi zip
dir=${BUILD_DIR:-build-console}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/arm-console.cmake -DAFTERGLOW_CONSOLE=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j "$jobs"
scripts/armv4t-check.sh "$dir/afterglow-unstripped.gpe" "$dir/afterglow-headless"
for elf in "$dir/afterglow.gpe" "$dir/afterglow-unstripped.gpe" "$dir/afterglow-headless"; do
  echo "$elf: $(stat -c %s "$elf") bytes"
done

# The SD card's folder, zipped with fixed dates so that the same program gives the same zip.
card=$dir/sdcard/afterglow
rm -rf "$dir/sdcard" "$dir/afterglow-sdcard.zip"
mkdir -p "$card"
cp "$dir/afterglow.gpe" "$card/"
cp src/platform/gp2x/afterglow.txt "$card/"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target afterglow_share afterglow_icon >/dev/null
build/tools/install/afterglow_icon build/logo-frame.png 32 "$card/afterglow.png"
touch -d '2027-01-01 00:00:00 UTC' "$card" "$card"/*
(cd "$dir/sdcard" && TZ=UTC zip -qX -r ../afterglow-sdcard.zip afterglow)
echo "$dir/afterglow-sdcard.zip: $(stat -c %s "$dir/afterglow-sdcard.zip") bytes"
