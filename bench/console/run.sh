#!/usr/bin/env bash
# The console benchmark. Builds the PC program, the console's headless twin and the counting
# plugin, then prints:
#   - the x86 headless show as a multiple of real time, without and with --trace;
#   - per part of the twin's show under `qemu-arm -cpu ti925t`: frames, median, p95 and worst
#     millions of ARM instructions per frame on the main processor (the music decoder's work apart),
#     the start-up total, the goals, and the top functions of each part's worst frame.
#   - the same frames in cycles, from a model of the console's ARM920T and its memory (docs/console-benchmark.md's
#     console benchmark), at a low and a high bound of the memory costs and at the high bound with
#     the display pages and the co-processor's window unbuffered, against the goals; the pixel
#     loops' cycles a pixel; the decoder's cycles on a model of the co-processor (ARM940T).
# Usage: bench/console/run.sh [--frames N]   (about three minutes; output also in
#        build-console/bench/: the tables, and console-frames.txt with one line a frame)
#   --frames N   the twin's first N frames only (and no x86 timing): quicker, for one part
set -euo pipefail
cd "$(dirname "$0")/../.."
frames=()
case "${1:-}" in
  "") ;;
  --frames)
    [[ "${2:-}" =~ ^[1-9][0-9]*$ && $# -eq 2 ]] || { echo "usage: bench/console/run.sh [--frames N]" >&2; exit 2; }
    frames=(--frames "$2") ;;
  -h|--help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "bench/console/run.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
esac
scripts/deps.sh qemu-user gcc-arm-none-eabi binutils-arm-none-eabi libnewlib-arm-none-eabi
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
out=build-console/bench
mkdir -p "$out"

# --- x86: the whole headless show against the time it plays (frames / 60 s) ---
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target afterglow >/dev/null
seconds() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null; t1=$(date +%s%N); echo $(( (t1 - t0) / 1000000 )); }
best() {  # the fastest of three runs, in ms: the machine may be busy with other work
  local b=999999 t
  for _ in 1 2 3; do t=$(seconds "$@"); [ "$t" -lt "$b" ] && b=$t; done
  echo "$b"
}
if [ ${#frames[@]} -gt 0 ]; then
  build/afterglow --headless --trace "$out/x86-trace.txt"  # the parts only; no timing
else
  plain=$(best build/afterglow --headless)
  traced=$(best build/afterglow --headless --trace "$out/x86-trace.txt")
  shown=$(wc -l < "$out/x86-trace.txt")
  awk -v f="$shown" -v p="$plain" -v t="$traced" 'BEGIN {
    show = f / 60
    printf "x86 headless show: %d frames, %.1f s of show\n", f, show
    printf "  without --trace: %.3f s, %.0fx real time (goal >= 150x: %s)\n", p / 1000, show * 1000 / p, (show * 1000 / p >= 150) ? "met" : "NOT MET"
    printf "  with --trace:    %.3f s, %.0fx real time, +%.0f%% (goal <= +25%%: %s)\n\n", t / 1000, show * 1000 / t, (t - p) * 100 / p, ((t - p) * 100 / p <= 25) ? "met" : "NOT MET"
  }'
fi

# --- the console's headless twin under QEMU ---
if [ ! -x scripts/console-build.sh ]; then
  echo "console: this checkout has no console build (scripts/console-build.sh); no ARM figures"
  exit 0
fi
scripts/console-build.sh >/dev/null
elf=build-console/afterglow-headless
bench/console/selftest.sh
gcc -O2 -shared -fPIC -Wall -Wextra -Werror -o "$out/framecount.so" bench/console/framecount.c bench/console/framereport.c \
  bench/console/armtiming.c bench/console/memmodel.c

# Address (and end) of a function, by its demangled name, from the twin's symbol table; a name
# ending in "(" matches whatever the parameters.
symbols=$(arm-none-eabi-nm -C -S --defined-only "$elf")
find() {
  awk -v n="$1" '{ a = $1; s = $2; $1 = $2 = $3 = ""; sub(/^ +/, "")
    if ($0 == n || (n ~ /\($/ && index($0, n) == 1)) { print a, s; exit } }' <<< "$symbols"
}
entry() { find "$1" | awk '{ print $1 }'; }
range() {
  local a s
  read -r a s < <(find "$1")
  [ -n "${a:-}" ] && printf '%x-%x\n' $((16#$a)) $((16#$a + 16#$s))
}
start=$(range "runShow()")
flip=$(entry "RegisterModel::pageFlipped()")
loop=$(entry "runFrameLoop(Page*)")
decoder=$(entry "decoderStep()")
agents=$(range "CooperativeAgents::runUntilIdle()")
board=$(range "HeadlessBoard::HeadlessBoard(")
memset=$(range "memset")
present=$(range "presentFrame()")
copy=$(range "copyFrameArm")  # the copy presentFrame() calls, whose reads show the off-screen frame
for v in start flip loop decoder agents board memset present copy; do
  [ -n "${!v}" ] || { echo "console: no symbol for '$v' in $elf" >&2; exit 1; }
done
# The decoder's own functions (the Vorbis and Ogg libraries and the decoder side), left out of
# the top-functions lists; their work is in the decoder column.
{
  find build-console -name '*.a' \( -name '*tremor*' -o -name '*vorbis*' -o -name '*ogg*' \) \
    -exec arm-none-eabi-nm --defined-only {} + 2>/dev/null
  find build-console -name 'decoder.cpp.o*' -exec arm-none-eabi-nm --defined-only {} + 2>/dev/null
} | awk '$2 ~ /^[tTwW]$/ { print $3 }' | sort -u > "$out/decoder-functions.txt"

qemu-arm -cpu ti925t \
  -plugin "$out/framecount.so,start=$start,flip=$flip,loop=$loop,decoder=$decoder,agents=$agents,board=$board,memset=$memset,present=$present,copy=$copy,parts=$out/x86-trace.txt,skip=$out/decoder-functions.txt,report=$out/console-report.txt,frames=$out/console-frames.txt" \
  "$elf" --headless "${frames[@]}" >/dev/null
c++filt < "$out/console-report.txt" | tee "$out/console-table.txt"
if grep -q '^memory: NOT FOUND' "$out/console-table.txt"; then
  echo "console: the cycle model did not find the display pages in $elf (see above)" >&2
  exit 1
fi
