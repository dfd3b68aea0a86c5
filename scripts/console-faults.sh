#!/usr/bin/env bash
# Faults planted in the hand-over between the console program and its co-processor: each is built
# into a scratch copy of the sources (build-console/faults/) and the whole-console run
# (scripts/console-system.sh at 2x, the first SECONDS of music, default 25) must fail on it, with a
# message that names what went wrong. The changes are for ARM only (#ifdef __arm__), so the PC's
# reference stays right. The unchanged copy must pass first. About 3 minutes.
#   scripts/console-faults.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
case "$seconds" in '' | *[!0-9]* | 0*) echo "usage: scripts/console-faults.sh [SECONDS of music, a whole number from 1]" >&2; exit 2 ;; esac
[ -x build-console/afterglow.gpe ] || scripts/console-build.sh  # also fetches the decoder's sources

scratch=$(realpath -m build-console/faults)
src=$scratch/src
rm -rf "$scratch"
mkdir -p "$src"
git ls-files -co --exclude-standard -z | tar --null --ignore-failed-read -T - -cf - | tar -xf - -C "$src"
ln -s "$(realpath .deps)" "$src/.deps"

# Each fault: its name, the file, the text it replaces, the replacement, and what the check must say.
names=() files=() finds=() replacements=() expected=()
fault() { names+=("$1") files+=("$2") finds+=("$3") replacements+=("$4") expected+=("$5"); }

fault "every 300th buffer handed out unfilled (firmware)" src/audio/decoder.cpp \
  'void fillBuffer(MusicBlock& b, int16_t* pcm) {' \
  $'void fillBuffer(MusicBlock& b, int16_t* pcm) {\n#ifdef __arm__\n  static unsigned calls = 0;\n  if (++calls % 300 == 0) return;\n#endif' \
  'from slot 0 on it keeps what the buffer held before, but the stand-in never saw the ring run dry'
fault "the last slot of every buffer never written (firmware)" src/audio/decoder.cpp \
  '  for (int i = 0; i < PCM_SAMPLES; ++i) {' \
  $'#ifdef __arm__\n  for (int i = 0; i < PCM_SAMPLES - 1; ++i) {\n#else\n  for (int i = 0; i < PCM_SAMPLES; ++i) {\n#endif' \
  'from slot 4095 on it keeps what the buffer held before, but the stand-in never saw the ring run dry'
fault "the ring's read index wraps to 1 instead of 0 (firmware)" src/audio/decoder.cpp \
  '    if (++decoderRing.readIndex == RING_SAMPLES) decoderRing.readIndex = 0;' \
  $'#ifdef __arm__\n    if (++decoderRing.readIndex == RING_SAMPLES) decoderRing.readIndex = 1;\n#else\n    if (++decoderRing.readIndex == RING_SAMPLES) decoderRing.readIndex = 0;\n#endif' \
  'slot [0-9]+ holds -?[0-9]+ where the music has'
fault "the audio thread starts with buffer 2 (program)" src/audio/audiothread.cpp \
  $'  audioStopRequest.store(0);\n  nextBuffer = 1;' \
  $'  audioStopRequest.store(0);\n#ifdef __arm__\n  nextBuffer = 2;\n#else\n  nextBuffer = 1;\n#endif' \
  'in swapped order, but a swap can only start at an odd buffer'
fault "every 300th buffer written to the device twice (program)" src/audio/audiothread.cpp \
  '  if (device->write(pcm, AUDIO_WRITE_BYTES) == 0) return false;' \
  $'  if (device->write(pcm, AUDIO_WRITE_BYTES) == 0) return false;\n#ifdef __arm__\n  static unsigned writes = 0;\n  if (++writes % 300 == 0) device->write(pcm, AUDIO_WRITE_BYTES);\n#endif' \
  'slot 0 holds -?[0-9]+ where the music has'
fault "pcm2 filled before pcm1 when both are empty (firmware)" src/audio/decoder.cpp \
  $'  if (loadWord(b.play) != 0 && decoderRing.ready) {\n    if (loadWord(b.full1) == 0) {' \
  $'  if (loadWord(b.play) != 0 && decoderRing.ready) {\n#ifdef __arm__\n    if (loadWord(b.full1) == 0 && loadWord(b.full2) == 0) {\n      fillBuffer(b, b.pcm2);\n      storeWord(b.full2, 1);\n      fillBuffer(b, b.pcm1);\n      storeWord(b.full1, 1);\n      worked = true;\n    } else\n#endif\n    if (loadWord(b.full1) == 0) {' \
  'in swapped order, but a swap can only start at an odd buffer'
fault "the co-processor never leaves its reset vector (firmware)" src/firmware/start.S \
  '        b       reset                   @ 0x00 reset' \
  '        b       .                       @ 0x00 reset' \
  'never left its first instructions.*a notice is drawn over the picture'

# run NAME: builds the scratch copy as it stands and runs the short whole-console check; its
# output in $scratch/NAME.txt, its status returned.
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
run() {
  local log=$scratch/$1.txt
  # The console program and its firmware only, configured as scripts/console-build.sh does.
  { cmake -S "$src" -B "$scratch/build-console" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/arm-console.cmake \
    -DAFTERGLOW_CONSOLE=ON -DCMAKE_BUILD_TYPE=Release && cmake --build "$scratch/build-console" -j "$jobs" --target afterglow.gpe; } \
    > "$log" 2>&1 || { cat "$log" >&2; exit 1; }
  CONSOLE_BUILD="$scratch/build-console" scripts/console-system.sh 2 "$seconds" > "$log" 2>&1
}

start=$(date +%s)
if ! run clean; then
  echo "console faults: the unchanged copy fails the check:" >&2
  cat "$scratch/clean.txt" >&2
  exit 1
fi
echo "console faults: the unchanged copy passes ($(($(date +%s) - start)) s)"
failures=0
for i in "${!names[@]}"; do
  file=$src/${files[$i]}
  cp "$file" "$scratch/original"
  if ! FIND=${finds[$i]} REPLACE=${replacements[$i]} \
    perl -0777 -pi -e '$n += s/\Q$ENV{FIND}\E/$ENV{REPLACE}/g; END { exit($n == 1 ? 0 : 1) }' "$file"; then
    echo "console faults: \"${names[$i]}\" no longer applies: ${files[$i]} has not its text once" >&2
    exit 1
  fi
  at=$(date +%s)
  if run "fault$i"; then
    verdict="PASSED the check (it must fail)"
    failures=$((failures + 1))
  elif tr '\n' ' ' < "$scratch/fault$i.txt" | grep -Eq "${expected[$i]}"; then
    verdict="failed, as it must: ...$(tr '\n' ' ' < "$scratch/fault$i.txt" | grep -Eo ".{0,90}(${expected[$i]})" | head -1 | cut -c1-300)"
  else
    verdict="failed, but without saying \"${expected[$i]}\""
    failures=$((failures + 1))
  fi
  echo "  ${names[$i]}: $verdict ($(($(date +%s) - at)) s)"
  cp "$scratch/build-console/system/show/flip600.png" "$scratch/fault$i-flip600.png" 2>/dev/null || true
  cp "$scratch/original" "$file"
done
echo "console faults: $(($(date +%s) - start)) s in all; outputs in $scratch"
[ "$failures" -eq 0 ] || { echo "console faults: $failures of ${#names[@]} faults not caught as they must be" >&2; exit 1; }
