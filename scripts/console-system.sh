#!/usr/bin/env bash
# The whole console under emulation: the real console program (build-console/afterglow.gpe) under
# qemu-arm -cpu ti925t and the bank's real firmware, which the program itself copies into the
# bank, under qemu-system-arm -cpu arm946, both at once on one memory file. The program runs in a
# mount namespace of its own whose /dev holds only the stand-ins (the memory file as /dev/mem, a
# FIFO as /dev/dsp, and null, zero, random, urandom), so this machine's own /dev/mem is out of its
# reach. The co-processor's RAM is the same file from 0x03000000 on (tests/console/ramoffset.cpp,
# preloaded into QEMU), and tests/console/standin.cpp serves vertical sync, buttons, the sound
# device and the co-processor's reset line at SPEED times real time (default 2). Three runs:
#   show     the whole show, no button pressed: exit status, the registers left (display, PLL,
#            co-processor held), the bank holding the image, the co-processor never in its fault
#            handler and its loop started, the displayed address always one of the two pages,
#            every frame shown before the music starts equal to the PC's, a picture of each part
#            (console-partN.png beside the PC's pc-partN.png) with no notice on it, and the sound
#            byte for byte against the PC's headless WAV and the stream after it, short or swapped
#            buffers only where the stand-in saw their cause (tests/console/soundcheck.cpp);
#   buttons  VOL+ held for 3 s of music from 20 s on, then START at 30 s: the sound gets louder by
#            the volume's steps up to 255 and stays there, both pages end blank, the co-processor
#            is held, every thread has ended (the program exits);
#   nodsp    no /dev/dsp: one line says so on stderr and the notice on the screen (nodsp/notice.png),
#            the show stands at the start of part 1, START (after 200 flips) still ends it, the
#            co-processor is never released.
# With SECONDS, only the show run, for its first SECONDS of music, then START (scripts/console-faults.sh).
# Everything is under build-console/system/. CONSOLE_BUILD names another console build to run in
# place of build-console/ (scripts/console-faults.sh), its results under its own system/.
#   scripts/console-system.sh [SPEED [SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 0
fi
speed=${1:-2}
seconds=${2:-}
case "$speed$seconds" in '' | *[!0-9]* | 0*) echo "usage: scripts/console-system.sh [SPEED [SECONDS], whole numbers from 1]" >&2; exit 2 ;; esac
scripts/deps.sh qemu-user mount
console=${CONSOLE_BUILD:-build-console}
[ -x "$console/afterglow.gpe" ] || BUILD_DIR="$console" scripts/console-build.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target afterglow console_standin console_soundcheck console_ramoffset >/dev/null
firmware=$console/firmware
fault=0x$(arm-none-eabi-nm "$firmware/firmware.elf" | awk '$3 == "firmwareFault" {print $1}')
[ "$fault" != 0x ] || { echo "console system run: no firmwareFault in $firmware/firmware.elf" >&2; exit 1; }
ring=0x$(arm-none-eabi-nm "$firmware/firmware.elf" | awk '$3 == "decoderRing" {print $1}')
[ "$ring" != 0x ] || { echo "console system run: no decoderRing in $firmware/firmware.elf" >&2; exit 1; }

# The namespace: as root a mount namespace is enough; otherwise a user namespace maps us to root.
namespace=(unshare --mount --propagation private)
[ "$(id -u)" -eq 0 ] || namespace+=(--map-root-user)
if ! "${namespace[@]}" true 2>/dev/null; then
  echo "console system run: cannot make a mount namespace here (unshare --mount); it needs one to keep the" \
    "program away from this machine's /dev/mem" >&2
  exit 1
fi

out=$(realpath -m "$console/system")
# QEMU and the stand-in of a run that went wrong do not outlive the script.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
rm -rf "$out"
mkdir -p "$out"

# The PC's reference: trace and sound of the whole show, and a frame from the middle of each part.
build/afterglow --headless --trace "$out/pc-trace.txt" --wav "$out/pc.wav"
end=$(awk 'END {print $2}' "$out/pc-trace.txt")
pictures=() shots=() stop=()
# With SECONDS, START from that music position, or from as many flips (and 10 s more) if the
# music never gets there.
[ -z "$seconds" ] || stop=(--hold start:$((seconds * 88200))- --start-after-flips $(((seconds + 10) * 60)))
for part in 1 2 3 4 5 6 7 8 9 10; do
  read -r frame position < <(awk -v p="$part" '$3 == p {f[n++] = $1 " " $2} END {print f[int(n / 2)]}' "$out/pc-trace.txt")
  [ -z "$seconds" ] || [ "$position" -lt $((seconds * 88200)) ] || break
  pictures+=(--picture "$position:$out/console-part$part.png")
  shots+=(--screenshot "$frame:$out/pc-part$part.png")
done
build/afterglow --headless --frames "$frame" "${shots[@]}"

# run NAME DSP STANDIN-ARGS...: one console run in $out/NAME; DSP is "dsp" or "nodsp".
run() {
  local name=$1 dsp=$2 dir="$out/$1"
  shift 2
  mkdir -p "$dir/stage"
  truncate -s $((0xC0010000)) "$dir/mem"
  local devices=(--mem "$dir/mem")
  if [ "$dsp" = dsp ]; then
    mkfifo "$dir/dsp"
    devices+=(--dsp "$dir/dsp" --sound "$dir/sound.raw")
  fi
  AFTERGLOW_RAM_FILE="$dir/mem" AFTERGLOW_RAM_OFFSET=0x03000000 LD_PRELOAD="$PWD/build/tests/console/libconsole_ramoffset.so" \
    qemu-system-arm -M versatilepb -cpu arm946 -m 16M -S -nographic -display none -monitor none -serial none \
    -object memory-backend-file,id=bank,size=16M,mem-path="$dir/mem",share=on -machine memory-backend=bank \
    -audiodev none,id=snd -global pl041.audiodev=snd -qmp unix:"$dir/qmp",server=on,wait=off \
    > "$dir/coprocessor.txt" 2>&1 &
  local coprocessor=$!
  build/tests/console/console_standin "${devices[@]}" --qmp "$dir/qmp" --fault-address "$fault" --ring-address "$ring" \
    --speed "$speed" "$@" \
    > "$dir/standin.txt" 2> "$dir/standin-stderr.txt" &
  local standin=$!
  until grep -q '^ready' "$dir/standin.txt"; do
    kill -0 "$standin" 2>/dev/null || { cat "$dir/standin-stderr.txt" >&2; return 1; }
    sleep 0.05
  done
  local start status=0
  start=$(date +%s%N)
  # The program's /dev: a fresh tmpfs with the stand-ins and the harmless devices bound in.
  "${namespace[@]}" /bin/sh -ec '
    stage=$1 dir=$2 limit=$3 program=$4
    mount -t tmpfs -o mode=755 none "$stage"
    for n in null zero random urandom; do touch "$stage/$n"; mount --bind "/dev/$n" "$stage/$n"; done
    touch "$stage/mem"; mount --bind "$dir/mem" "$stage/mem"
    if [ -p "$dir/dsp" ]; then touch "$stage/dsp"; mount --bind "$dir/dsp" "$stage/dsp"; fi
    mount --rbind "$stage" /dev
    exec timeout "$limit" qemu-arm -cpu ti925t "$program"
  ' sh "$dir/stage" "$dir" $((145 * 3 / speed + 60)) "$(realpath "$console/afterglow.gpe")" > "$dir/stdout.txt" 2> "$dir/stderr.txt" || status=$?
  local ms=$((($(date +%s%N) - start) / 1000000))
  kill -TERM "$standin"
  wait "$standin" || { cat "$dir/standin-stderr.txt" >&2; return 1; }
  wait "$coprocessor" || true
  echo "$status" > "$dir/status"
  echo "$((ms / 1000)).$((ms % 1000 / 100))" > "$dir/seconds"
}

failures=()
fail() { failures+=("$1: $2"); }
reg() { od -An -tx2 -j $((0xC0000000 + $2)) -N2 "$out/$1/mem" | tr -d ' '; }
key() { awk -v k="$2" '$1 == k {print $2}' "$out/$1/standin.txt"; }
blank() { cmp -s -n $((241 * 640)) <(tail -c +$(($2 + 1)) "$out/$1/mem") /dev/zero; }  # a display page: DISPLAY_PAGE_BYTES (src/hardware/hardware.h)

# What every run must leave: a plain exit (the launcher is not there), the display set up, the
# clock at 240 MHz, the co-processor held with its clock off, no fault, sane display addresses.
check_common() {
  local name=$1
  [ "$(cat "$out/$name/status")" -eq 0 ] || fail "$name" "exit status $(cat "$out/$name/status")"
  [ "$(reg "$name" 0x28DA)" = 04ab ] || fail "$name" "layer control 0x$(reg "$name" 0x28DA)"
  [ "$(reg "$name" 0x290C)" = 0280 ] || fail "$name" "stride 0x$(reg "$name" 0x290C)"
  [ "$(reg "$name" 0x0910)" = 5904 ] || fail "$name" "PLL 0x$(reg "$name" 0x0910), not 240 MHz"
  [ "$(reg "$name" 0x3B48)" = 0083 ] || fail "$name" "co-processor reset 0x$(reg "$name" 0x3B48), not held"
  [ $((0x$(reg "$name" 0x0904) & 1)) -eq 0 ] || fail "$name" "co-processor clock still on"
  [ "$(key "$name" faults)" = 0 ] || fail "$name" "co-processor stopped in a fault: $(grep '^stopped' "$out/$name/standin.txt" | tr '\n' ' ')"
  [ "$(key "$name" running-at-end)" = 0 ] || fail "$name" "co-processor still running at the end"
  [ "$(key "$name" bad-addresses)" = 0 ] || fail "$name" "$(key "$name" bad-addresses) displayed addresses outside the two pages"
  blank "$name" 0x02900000 && blank "$name" 0x02980000 || fail "$name" "the display pages did not end blank"
}

# The bank holds the image the program copied in, and the co-processor ran it once.
check_coprocessor() {
  local name=$1 size
  size=$(stat -c %s "$firmware/firmware.bin")
  cmp -s -n "$size" "$firmware/firmware.bin" <(tail -c +$((0x03000000 + 1)) "$out/$name/mem") ||
    fail "$name" "the bank does not hold the firmware image"
  [ "$(key "$name" releases)" = 1 ] || fail "$name" "co-processor released $(key "$name" releases) times, not once"
  [ "$(key "$name" decoder-started)" = 1 ] ||
    fail "$name" "the co-processor was released but never left its first instructions: $(grep '^stopped' "$out/$name/standin.txt" | tr '\n' ' ')"
}

check_sound() {
  local name=$1
  shift
  if ! build/tests/console/console_soundcheck "$out/pc.wav" "$out/$name/sound.raw" "$@" --seen "$out/$name/standin.txt" \
    > "$out/$name/soundcheck.txt"; then
    fail "$name" "sound: $(tr '\n' ' ' < "$out/$name/soundcheck.txt")"
  fi
}

echo "console system run at ${speed}x: the whole show${seconds:+, its first $seconds s}"
# At flip 600 (10 s of display or more) the music has started, so no notice is over the picture.
run show dsp "${pictures[@]}" --picture-at-flip 600:"$out/show/flip600.png" "${stop[@]}"
check_common show
check_coprocessor show
if [ -z "$seconds" ]; then
  check_sound show --at-least $((end - 3 * 4096))
  [ "$(key show flips)" -gt 2000 ] || fail show "only $(key show flips) page flips seen"
else
  check_sound show --at-least $((seconds * 88200 - 3 * 4096))
fi
parts=$((${#pictures[@]} / 2))
[ "$(grep -c '^picture.*console-part' "$out/show/standin.txt")" -eq "$parts" ] || fail show "not every part's picture was taken"
[ "$(awk '$1 == "picture" && $3 ~ /console-part/ {print $4}' "$out/show/standin.txt" | sort -u | wc -l)" -eq "$parts" ] ||
  fail show "the pictures of the parts are not all different"
noticed=$(awk '$1 == "picture" && $6 != 0 {print $3; exit}' "$out/show/standin.txt")
[ -z "$noticed" ] || fail show "a notice is drawn over the picture $noticed"
# Before the music starts both draw the same frames: the loading screen, then part 1 at position 0.
# In the PC's order, so that a flip the stand-in missed does not count as a difference.
early=$(awk 'NR == FNR {if ($2 == 0) {pc[++n] = $5; last = $1}; next}
  $1 == "frame" && $2 <= last {seen++; while (i < n && pc[i + 1] != $3) i++; if (i++ == n) {print "the console'"'"'s frame " $2 " is none of the PC'"'"'s, in their order"; exit}}
  END {if (!seen) print "none seen"}' "$out/pc-trace.txt" "$out/show/standin.txt")
[ -z "$early" ] || fail show "the frames before the music starts against the PC's: $early"

if [ -n "$seconds" ]; then
  [ ${#failures[@]} -eq 0 ] || { printf 'console system run failed: %s\n' "${failures[@]}" >&2; exit 1; }
  echo "  show: $(cat "$out/show/seconds") s; $(key show flips) flips; sound:"
  sed 's/^/    /' "$out/show/soundcheck.txt"
  echo "console system run: passed, the first $seconds s"
  exit 0
fi

echo "console system run at ${speed}x: VOL+ from 20 s to 23 s, START at 30 s"
run buttons dsp --hold volup:$((20 * 88200))-$((23 * 88200)) --hold start:$((30 * 88200))-
check_common buttons
check_coprocessor buttons
check_sound buttons --at-least $((30 * 88200 - 3 * 4096)) --louder-from $((20 * 88200))

echo "console system run at ${speed}x: no /dev/dsp"
run nodsp nodsp --start-after-flips 200 --picture-at-flip 150:"$out/nodsp/notice.png"
check_common nodsp
[ "$(key nodsp releases)" = 0 ] || fail nodsp "co-processor released without a sound device"
[ "$(wc -l < "$out/nodsp/stderr.txt")" -eq 1 ] && grep -q /dev/dsp "$out/nodsp/stderr.txt" ||
  fail nodsp "no one line about /dev/dsp on stderr: $(head -c 300 "$out/nodsp/stderr.txt")"
[ "$(awk '$1 == "picture" {print $6}' "$out/nodsp/standin.txt")" = 1 ] || fail nodsp "no notice about /dev/dsp on the screen"

if [ ${#failures[@]} -gt 0 ]; then
  printf 'console system run failed: %s\n' "${failures[@]}" >&2
  exit 1
fi
for name in show buttons; do
  echo "  $name: $(cat "$out/$name/seconds") s; $(key "$name" flips) flips; sound:"
  sed 's/^/    /' "$out/$name/soundcheck.txt"
done
# For the record (not checked): which part's picture equals one of the PC's frames, and which.
equal=$(awk 'NR == FNR {f[$5] = $1; next} $1 == "picture" && ($4 in f) {sub(/.*console-/, "", $3); sub(/\.png$/, "", $3); printf " %s = frame %s", $3, f[$4]}' \
  "$out/pc-trace.txt" "$out/show/standin.txt")
echo "  pictures equal to one of the PC's frames (the parts animate by the frame too, so most are not):${equal:- none}"
echo "  nodsp: $(cat "$out/nodsp/seconds") s; $(cat "$out/nodsp/stderr.txt")"
echo "console system run: passed; pictures in $out (console-partN.png beside pc-partN.png)"
