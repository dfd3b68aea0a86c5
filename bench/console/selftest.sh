#!/usr/bin/env bash
# Checks the counting plugin and its cycle model on a small ARM program (selftest.S) whose counts
# are known: each kernel runs in two frames, n and 2n times round its loop, and the difference of
# the two frames, over n, must be the kernel's instructions and cycles (low and high bound) a
# round. Also: the decoder's step on the co-processor model, the frames' parts (each frame the
# part of the trace line before it), the two shutdown frames left out, and the memory the plugin
# learnt (the board's windows, the off-screen frame). A few seconds.
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/deps.sh qemu-user gcc-arm-none-eabi binutils-arm-none-eabi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
gcc -O2 -shared -fPIC -Wall -Wextra -Werror -o "$dir/framecount.so" framecount.c framereport.c armtiming.c memmodel.c
arm-none-eabi-gcc -march=armv4t -marm -nostdlib -static -o "$dir/t.elf" selftest.S
symbols=$(arm-none-eabi-nm -S "$dir/t.elf")
addr() { awk -v n="$1" '$NF == n { print $1; exit }' <<< "$symbols"; }
range() {
  local a s
  read -r a s < <(awk -v n="$1" '$NF == n && NF == 4 { print $1, $2; exit }' <<< "$symbols")
  printf '%x-%x\n' $((16#$a)) $((16#$a + 16#$s))
}
# The trace: the start-up's frame (part 0), then parts 1 and 2; 49 frames of the loop and the
# shutdown's two.
for f in $(seq 1 52); do echo "$f 0 $((f == 1 ? 0 : f <= 16 ? 1 : 2)) 0 x"; done > "$dir/parts.txt"
args="start=$(range runShow),flip=$(addr flip),loop=$(addr runFrameLoop)"
args+=",decoder=$(addr decoderStep),agents=$(range runAgents),board=$(range boardSetUp),memset=$(range memset)"
args+=",present=$(range present),copy=$(range copyPage),parts=$dir/parts.txt"
qemu-arm -cpu ti925t -plugin "$dir/framecount.so,$args,report=$dir/report.txt,frames=$dir/frames.txt" "$dir/t.elf"

fail=0
check() {  # what, got, expected
  if [ "$2" != "$3" ]; then echo "framecount self-test: $1: $2, expected $3" >&2; fail=1; fi
}
# kernel, its frames (n and 2n rounds), n, then a round's instructions and cycles (low, high, and
# high with the windows unbuffered).
# The cycles are taken to a quarter of a cycle a round: where the cache is full of dirty lines,
# the frames' own lines fall at other places in the kernel's sweep and shift the write buffer's
# drain by a few dozen cycles a frame.
while read -r name f1 f2 n insns low high unbuf; do
  got=$(awk -v a="$f1" -v b="$f2" -v n="$n" -v l0="$low" -v h0="$high" -v u0="$unbuf" '
    function near(x, y) { return x - y < 0.25 && y - x < 0.25 ? y : x }
    $1 == a { i = $3; l = $4; h = $5; u = $6 }
    $1 == b { printf "%g %g %g %g", ($3 - i) / n, near(($4 - l) / n, l0), near(($5 - h) / n, h0), near(($6 - u) / n, u0) }' "$dir/frames.txt")
  check "$name (instructions, cycles low, high and unbuffered a round)" "$got" "$insns $low $high $unbuf"
done <<'EOF'
data-processing         3  4 1000   4    6    6    6
shift-by-register       5  6 1000   3    6    6    6
load-then-use           7  8 1000   4    7    7    7
byte-load-then-use      9 10 1000   4    8    8    8
byte-load-use-after    11 12 1000   4    7    7    7
multiplies             13 14 1000   6   18   18   18
ldm-stm                15 16 1000   4   13   13   13
branch-not-taken       17 18 1000   4    6    6    6
byte-use-fall-through  19 20 1000   5    8    8    8
failed-conditions      21 22 1000   5    7    7    7
call-and-return        23 24 1000   4   10   10   10
pop-pc-return          25 26 1000   5   11   11   11
halfword-load-use      27 28 1000   4    8    8    8
signed-halfword-use    29 30 1000   4    8    8    8
uncached-load          31 32 1000   3   11   23   23
buffered-store         33 34 1024   3    5    6   11
buffered-stm           35 36  256   3    8   24   32
write-buffer-burst     37 38  100  87  179  179  275
store-miss-no-allocate 39 40 1024   3    5    6    6
tlb-walk               42 43    4 644 2436 4740 4740
line-fill              45 46   64   3   17   35   35
dirty-castout          49 50  512   5   20   54   54
EOF
# The decoder's step every frame: 1,539 instructions; 513 line fills of the co-processor's
# 4 KiB D-cache (a sweep of twice its size, and the step's literal) on 2,563 issue cycles.
check "decoder (instructions, co-processor cycles low and high, distinct lines)" \
  "$(awk '{ print $7, $8, $9 }' "$dir/frames.txt" | sort -u | tr '\n' ' ')" "1539 8719 17953 "
check "frames of the loop" "$(wc -l < "$dir/frames.txt")" 49
check "frames of part 1" "$(awk '$2 == 1' "$dir/frames.txt" | wc -l)" 16
check "first frame of part 2" "$(awk '$2 == 2 { print $1; exit }' "$dir/frames.txt")" 18
memory=$(printf 'memory: display window %#x-%#x, co-processor window %#x-%#x, off-screen frame %#x-%#x' \
  $((16#$(addr window))) $((16#$(addr window) + 65536)) $((16#$(addr coWindow))) $((16#$(addr coWindow) + 4096)) \
  $((16#$(addr offscreen))) $((16#$(addr offscreen) + 153600)))
check "learnt memory" "$(grep '^memory:' "$dir/report.txt")" "$memory"
if [ "$fail" -ne 0 ]; then
  echo "--- frames (frame part insns low high decoder-insns co-low co-high):" >&2
  cat "$dir/frames.txt" >&2
  exit 1
fi
echo "framecount plugin: instructions and cycles as expected"
