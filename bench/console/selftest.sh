#!/usr/bin/env bash
# Checks the counting plugin and its cycle model on a small ARM program (selftest.S) whose counts
# are known: each kernel runs in two frames, n and 2n times round its loop, and the difference of
# the two frames, over n, must be the kernel's instructions and cycles (low, high and unbuffered)
# a round, as the processor's documented timings give them. Also: the decoder's step on the co-processor model, the frames' parts (each frame the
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
# The trace: the start-up's frame (part 0), then parts 1 and 2; 58 frames of the loop and the
# shutdown's two.
for f in $(seq 1 61); do echo "$f 0 $((f == 1 ? 0 : f <= 16 ? 1 : 2)) 0 x"; done > "$dir/parts.txt"
args="start=$(range runShow),flip=$(addr flip),loop=$(addr runFrameLoop)"
args+=",decoder=$(addr decoderStep),agents=$(range runAgents),board=$(range boardSetUp),memset=$(range memset)"
args+=",present=$(range present),copy=$(range copyPage),parts=$dir/parts.txt"
qemu-arm -cpu ti925t -plugin "$dir/framecount.so,$args,report=$dir/report.txt,frames=$dir/frames.txt" "$dir/t.elf"

fail=0
check() {  # what, got, expected
  if [ "$2" != "$3" ]; then echo "framecount self-test: $1: $2, expected $3" >&2; fail=1; fi
}
# Each kernel's cost a round, written from the ARM9TDMI's documented cycle counts rather than
# from the model's rules: data processing 1, with a register-specified shift 2; B and BL 3 taken,
# 1 not; MOV into the PC 3; LDR and STR 1, LDR into the PC 5 (GNU as makes a pop {pc} of one
# register that LDR, and a push {lr} an STR); LDM and STM n cycles for n registers, 2 for one; a
# loaded word read by the next instruction +1, a byte or halfword +2 (+1 when the instruction after
# next reads it); a condition that fails 1. The multiplies are the model's (MUL and MLA 3, the
# long ones 4: no operand is seen, so each is taken to need two rounds of the multiplier). Memory,
# from the bound's costs: F a line fill, D a word's drain, U an uncached read, W a TLB walk; B is 1
# where the display window is bufferable (the low and high bounds), 0 in the unbuffered column.
# kernel, its frames (n and 2n rounds), n, a round's instructions, then its cycles (an awk
# expression). The cycles are taken to a quarter of a cycle a round: where the cache is full of
# dirty lines, the frames' own lines fall at other places in the kernel's sweep and shift the write
# buffer's drain by a few dozen cycles a frame.
bounds="12 2 6 12 1
30 6 18 30 1
30 6 18 30 0"
while read -r name f1 f2 n insns cycles; do
  want=$insns
  while read -r F D U W B; do
    want+=" $(awk -v F="$F" -v D="$D" -v U="$U" -v W="$W" -v B="$B" \
      "function max(a, b) { return a > b ? a : b } BEGIN { print $cycles }")"
  done <<< "$bounds"
  got=$(awk -v a="$f1" -v b="$f2" -v n="$n" -v want="$want" '
    function near(x, y) { return x - y < 0.25 && y - x < 0.25 ? y : x }
    BEGIN { split(want, w, " ") }
    $1 == a { i = $3; l = $4; h = $5; u = $6 }
    $1 == b { printf "%g %g %g %g", ($3 - i) / n, near(($4 - l) / n, w[2]), near(($5 - h) / n, w[3]),
              near(($6 - u) / n, w[4]) }' "$dir/frames.txt")
  check "$name (instructions, cycles low, high and unbuffered a round)" "$got" "$want"
done <<'EOF'
data-processing         3  4 1000    4 1+1+1+3
shift-by-register       5  6 1000    3 2+1+3
load-then-use           7  8 1000    4 1+1+1+1+3
byte-load-then-use      9 10 1000    4 1+2+1+1+3
byte-load-use-after    11 12 1000    4 1+1+1+1+3
multiplies             13 14 1000    6 3+3+4+4+1+3
ldm-stm                15 16 1000    4 4+1+4+1+3
branch-not-taken       17 18 1000    4 1+1+1+3
byte-use-fall-through  19 20 1000    5 1+1+1+1+1+3
failed-conditions      21 22 1000    5 1+1+1+1+3
call-and-return        23 24 1000    4 3+3+1+3
pop-pc-return          25 26 1000    5 3+1+5+1+3
halfword-load-use      27 28 1000    4 1+2+1+1+3
signed-halfword-use    29 30 1000    4 1+2+1+1+3
uncached-load          31 32 1000    3 1+U+1+3
buffered-store         33 34 1024    3 B?max(1+1+3,D):1+D+1+3
buffered-stm           35 36  256    3 B?max(4+1+3,4*D):4+4*D+1+3
write-buffer-burst     37 38  100   87 4*4+1+40+39*3+1+1+3+(B?0:16*D)
store-miss-no-allocate 39 40 1024    3 max(1+1+3,D)
tlb-walk               42 43    4  644 1+1+128*(1+W+1+1+1)+127*3+1+1+3
line-fill              45 46   64    3 1+F+1+3
dirty-castout          49 50  512    5 1+F+1+1+1+3+max(0,4*D-(1+1+1+3+1))
load-into-pc           51 52 1000    3 5+1+3
single-ldm-stm         53 54 1000    4 2+2+1+3
store-then-read        55 56 1000    8 1+4+1+(B?max(0,D-(4+1)):D)+U+1+3
instruction-fetch      58 59  256 8192 8190+1+3+1024*F
EOF
# The decoder's step every frame: 1,539 instructions; 513 line fills of the co-processor's
# 4 KiB D-cache (a sweep of twice its size, and the step's literal) on 2,563 issue cycles.
check "decoder (instructions, co-processor cycles low and high, distinct lines)" \
  "$(awk '{ print $7, $8, $9 }' "$dir/frames.txt" | sort -u | tr '\n' ' ')" "1539 8719 17953 "
check "frames of the loop" "$(wc -l < "$dir/frames.txt")" 58
check "frames of part 1" "$(awk '$2 == 1' "$dir/frames.txt" | wc -l)" 16
check "first frame of part 2" "$(awk '$2 == 2 { print $1; exit }' "$dir/frames.txt")" 18
memory=$(printf 'memory: display window %#x-%#x, co-processor window %#x-%#x, off-screen frame %#x-%#x' \
  $((16#$(addr window))) $((16#$(addr window) + 65536)) $((16#$(addr coWindow))) $((16#$(addr coWindow) + 4096)) \
  $((16#$(addr offscreen))) $((16#$(addr offscreen) + 153600)))
check "learnt memory" "$(grep '^memory:' "$dir/report.txt")" "$memory"
if [ "$fail" -ne 0 ]; then
  echo "--- frames (frame part insns low high unbuffered decoder-insns co-low co-high):" >&2
  cat "$dir/frames.txt" >&2
  exit 1
fi
echo "framecount plugin: instructions and cycles as expected"
