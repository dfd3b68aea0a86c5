#!/usr/bin/env bash
# Checks the counting plugin on a tiny ARM program whose instruction counts are known: five frames
# of 0.4, 0.8, ... 2.0 M instructions (a 4-instruction loop), each with a 20,000-instruction
# "decoder" step, parts 1, 1, 1, 2, 2.
set -euo pipefail
cd "$(dirname "$0")"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
gcc -O2 -shared -fPIC -Wall -Wextra -Werror -o "$dir/framecount.so" framecount.c
arm-none-eabi-gcc -march=armv4t -marm -O1 -nostdlib -static -o "$dir/t.elf" selftest.c
addr() { arm-none-eabi-nm "$dir/t.elf" | awk -v n="$1" '$3 == n { print $1 }'; }
agents=$(addr runAgents)
printf '1 0 0 0 x\n2 0 1 0 x\n3 0 1 0 x\n4 0 1 0 x\n5 0 2 0 x\n6 0 2 0 x\n' > "$dir/parts.txt"
qemu-arm -cpu ti925t -plugin "$dir/framecount.so,start=$(addr _start),flip=$(addr flip),loop=$(addr runFrameLoop),decoder=$(addr decoderStep),agents=$agents-$(addr work),parts=$dir/parts.txt,report=$dir/report.txt" "$dir/t.elf"
grep -q '^1          3    0.80    1.20    1.20 (    4)     0.02          0.02$' "$dir/report.txt"
grep -q '^2          2    1.60    2.00    2.00 (    6)     0.02          0.02$' "$dir/report.txt"
grep -q '^     2.000  work$' "$dir/report.txt"
echo "framecount plugin: counts as expected"
