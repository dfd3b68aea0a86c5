// Compares the bytes that reached the console's /dev/dsp with the PC's headless WAV data
// (soundwalk.h says what is accepted) and says what it found in a few lines; exit status 0 when
// every buffer is explained and at least SAMPLES of the PC's samples were played. What the
// console played after the PC's WAV ends is compared with the bank's stream decoded on here,
// which the WAV must equal where both have samples. The stand-in's report (--seen) gives what it
// saw of the hand-over.
//   soundcheck PC.wav CONSOLE.raw --at-least SAMPLES [--louder-from SAMPLES] [--seen STANDIN.txt]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../audio_reference.h"
#include "audio/musicblock.h"
#include "fx2d/bank.h"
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

HandOverSeen readSeen(const char* path) {
  HandOverSeen seen;
  std::ifstream in(path);
  if (!in) {
    std::perror(path);
    std::exit(2);
  }
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    uint32_t position = 0;
    if (!(words >> key >> position)) continue;
    if (key == "low-ring") seen.lowRing.push_back(position);
    if (key == "both-empty") seen.bothEmpty.push_back(position);
    if (key == "play-stopped") seen.playStopped = position;
  }
  std::sort(seen.lowRing.begin(), seen.lowRing.end());
  std::sort(seen.bothEmpty.begin(), seen.bothEmpty.end());
  return seen;
}

// The PC's samples, then the bank's stream (repeating, as the decoder side plays it) at the start
// volume up to `length`; empty if the two differ where both have samples.
std::vector<int16_t> extend(std::vector<int16_t> pc, size_t length) {
  if (length <= pc.size()) return pc;
  const std::vector<uint8_t> stream(bankMusicStream.data, bankMusicStream.data + bankMusicStream.size);
  const std::vector<int16_t> decoded = decodeAll(stream);
  if (decoded.empty()) return {};
  auto at = [&](size_t i) { return static_cast<int16_t>((int32_t{decoded[i % decoded.size()]} * START_VOLUME) >> 8); };
  for (size_t i = 0; i < pc.size(); ++i) {
    if (pc[i] != at(i)) return {};
  }
  for (size_t i = pc.size(); i < length; ++i) pc.push_back(at(i));
  return pc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--at-least") != 0 || argc % 2 != 1) {
    std::fprintf(
        stderr,
        "usage: soundcheck PC.wav CONSOLE.raw --at-least SAMPLES [--louder-from SAMPLES] [--seen STANDIN.txt]\n");
    return 2;
  }
  const std::vector<int16_t> pc = readSamples(argv[1], true);
  const std::vector<int16_t> console = readSamples(argv[2], false);
  const size_t atLeast = std::strtoul(argv[4], nullptr, 0);
  uint32_t louderFrom = NEVER_LOUDER;
  HandOverSeen seen;
  for (int i = 5; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--louder-from") == 0)
      louderFrom = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 0));
    else if (std::strcmp(argv[i], "--seen") == 0) seen = readSeen(argv[i + 1]);
    else {
      std::fprintf(stderr, "soundcheck: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  const std::vector<int16_t> reference = extend(pc, console.size());
  if (reference.empty()) {
    std::printf("the bank's stream decoded here differs from the PC's WAV\n");
    return 1;
  }

  const SoundWalk r = walkSound(reference, console, louderFrom, seen);
  std::printf(
      "%zu buffers: %zu full, %zu short (%zu slots kept stale samples), %zu in swapped pairs, %zu not explained",
      r.buffers, r.full, r.shortBuffers, r.staleSlots, 2 * r.swappedPairs, r.failed);
  std::printf("; %zu of the PC's %zu samples played", std::min(r.music, pc.size()), pc.size());
  if (r.music > pc.size()) std::printf(" and the %zu after its end, compared with the stream", r.music - pc.size());
  std::printf("\n");
  if (r.failed == 0 && (r.shortBuffers || r.swappedPairs)) {
    std::printf(
        "the emulated decoder fell behind, as the stand-in saw: %zu buffers went out short where the ring ran dry and "
        "%zu in pairs swapped where both buffers were empty; every other byte equals the PC's\n",
        r.shortBuffers, 2 * r.swappedPairs);
  }
  for (const std::string& why : r.reasons) std::printf("%s\n", why.c_str());
  if (r.failed > r.reasons.size()) std::printf("and %zu buffers more\n", r.failed - r.reasons.size());
  bool ok = r.failed == 0 && r.music >= atLeast && console.size() % PCM_SAMPLES == 0;
  if (r.music < atLeast) std::printf("fewer samples than the %zu expected\n", atLeast);
  if (console.size() % PCM_SAMPLES != 0)
    std::printf("%zu bytes after the last whole buffer\n", console.size() % PCM_SAMPLES * 2);
  if (louderFrom != NEVER_LOUDER) {
    std::printf("volume: %d", START_VOLUME);
    for (const auto& [at, v] : r.levels) std::printf(" %d@%zu", v, at);
    std::printf("\n");
    if (r.volume != 255) {
      std::printf("the volume ended at %d, not 255\n", r.volume);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
