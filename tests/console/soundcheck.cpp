// Compares the bytes that reached the console's /dev/dsp with the PC's headless WAV data
// (soundwalk.h says what is accepted) and says what it found in a line or two; exit status 0
// when every buffer is explained and at least SAMPLES of the PC's samples were played.
//   soundcheck PC.wav CONSOLE.raw --at-least SAMPLES [--louder-from SAMPLES]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/musicblock.h"
#include "soundwalk.h"

namespace {

// With wav false the whole file is taken as samples; otherwise only the data chunk's body is.
// Bytes are copied as they lie, so the host must be little-endian like the data, and an odd last
// byte is dropped. A file that cannot be opened ends the program with status 2.
std::vector<int16_t> readSamples(const char* path, bool wav) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::perror(path);
    std::exit(2);
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[1 << 16];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  std::fclose(f);
  size_t from = 0, length = bytes.size();
  if (wav) {  // the data chunk of a RIFF file
    // Skips the RIFF header: two four-byte tags with a size between them.
    from = 12;
    while (from + 8 <= bytes.size() && std::memcmp(&bytes[from], "data", 4) != 0) {
      uint32_t size = 0;
      std::memcpy(&size, &bytes[from + 4], 4);
      // Steps over the chunk's id, size and body: a 16-byte format chunk at 12 leads to 12 + 8 +
      // 16 = 36.
      from += 8 + size;
    }
    if (from + 8 > bytes.size()) {
      std::fprintf(stderr, "soundcheck: %s has no data chunk\n", path);
      std::exit(2);
    }
    uint32_t size = 0;
    std::memcpy(&size, &bytes[from + 4], 4);
    from += 8;
    // A size larger than what the file still holds is cut to what is there.
    length = std::min<size_t>(size, bytes.size() - from);
  }
  std::vector<int16_t> samples(length / 2);
  std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--at-least") != 0 ||
      (argc != 5 && (argc != 7 || std::strcmp(argv[5], "--louder-from") != 0))) {
    std::fprintf(stderr, "usage: soundcheck PC.wav CONSOLE.raw --at-least SAMPLES [--louder-from SAMPLES]\n");
    return 2;
  }
  const std::vector<int16_t> pc = readSamples(argv[1], true);
  const std::vector<int16_t> console = readSamples(argv[2], false);
  const size_t atLeast = std::strtoul(argv[4], nullptr, 0);
  const uint32_t louderFrom = argc == 7 ? static_cast<uint32_t>(std::strtoul(argv[6], nullptr, 0)) : NEVER_LOUDER;

  const SoundWalk r = walkSound(pc, console, louderFrom);
  // Full, short and unexplained add up to the buffers walked; the swapped ones are counted again
  // among the full and short.
  std::printf("%zu buffers: %zu full, %zu short (%zu slots kept stale samples), %zu in swapped pairs, %zu unexplained",
              r.buffers, r.full, r.shortBuffers, r.staleSlots, 2 * r.swappedPairs, r.unexplained);
  // The index becomes a byte position in the console's file: with 4,096 samples a buffer, index 3
  // is byte 24,576.
  if (r.firstUnexplained >= 0) std::printf(" (the first at byte %ld)", r.firstUnexplained * PCM_SAMPLES * 2);
  // The walk also advances over samples after the PC's end, so its count is capped here.
  std::printf("; %zu of the PC's %zu samples played", std::min(r.music, pc.size()), pc.size());
  if (r.beyond) std::printf(", %zu after its end not compared", r.beyond);
  std::printf("\n");
  if (r.shortBuffers || r.swappedPairs) {
    std::printf(
        "the emulated decoder fell behind: %zu buffers went out short and %zu in swapped order, as the "
        "hand-over allows; every other byte equals the PC's\n",
        r.shortBuffers, 2 * r.swappedPairs);
  }
  // Short and swapped buffers do not fail the check, but a partial buffer at the end does.
  bool ok = r.unexplained == 0 && r.music >= atLeast && console.size() % PCM_SAMPLES == 0;
  if (r.music < atLeast) std::printf("fewer samples than the %zu expected\n", atLeast);
  if (console.size() % PCM_SAMPLES != 0)
    std::printf("%zu bytes after the last whole buffer\n", console.size() % PCM_SAMPLES * 2);
  if (louderFrom != NEVER_LOUDER) {
    std::printf("volume: %d", START_VOLUME);
    // Each entry is the new volume, then the sample index where it was first needed, as in
    // 182@5000.
    for (const auto& [at, v] : r.levels) std::printf(" %d@%zu", v, at);
    std::printf("\n");
    if (r.volume != 255) {
      std::printf("the volume ended at %d, not 255\n", r.volume);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
