#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed.
# As root it installs what is missing; otherwise it prints the one line to run.
# Arguments name further packages that a script needs (scripts/console-build.sh: the console's
# cross compiler and C library; scripts/console-twin.sh: QEMU's user mode).
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang pkg-config
  libsdl2-dev libpng-dev libvorbisidec-dev libvorbis-dev libogg-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libbenchmark-dev
  # The co-processor firmware, made by every build for the asset bank, and its test under emulation.
  gcc-arm-none-eabi binutils-arm-none-eabi libnewlib-arm-none-eabi libstdc++-arm-none-eabi-newlib
  qemu-system-arm
)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages; install them with: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
