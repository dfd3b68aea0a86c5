#!/usr/bin/env bash
# Compiles the show and the console's board for 32-bit ARM with the Debian cross compiler: the
# console's code must build there (32-bit pointers and longs, ARM code generation), with the
# project's warnings as errors. Compile only: linking would need the console's own libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh g++-arm-linux-gnueabihf
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sources=$(ls src/runtime/*.cpp src/audio/*.cpp src/engine3d/*.cpp src/raster/*.cpp src/fx2d/*.cpp \
  src/script/*.cpp src/platform/board.cpp src/platform/gp2x/*.cpp)
# The version as the project's CMakeLists.txt gives it (CMake hands it to the other builds).
version=$(sed -n 's/^project(afterglow VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
export version
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
# shellcheck disable=SC2086
printf '%s\n' $sources | xargs -P "$jobs" -I{} sh -c \
  'arm-linux-gnueabihf-g++ -std=c++20 -Wall -Wextra -Werror -O2 -Isrc -DAFTERGLOW_VERSION=\"$version\" -c "$1" -o "$2/$(echo "$1" | tr / _).o"' \
  _ {} "$out"
echo "gp2x: $(echo $sources | wc -w) files compile for 32-bit ARM"
