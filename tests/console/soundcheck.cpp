// Compares the bytes that reached the console's /dev/dsp with the PC's headless WAV data.
//
// The console's audio thread writes whole PCM buffers, pcm1, pcm2, pcm1, ..., 8,192 bytes each.
// When the decoder side keeps up, these are exactly the PC's bytes. When it falls behind, the
// protocol allows two things, and only these are accepted: a buffer filled short (its first
// samples are the next ones of the music, the rest of its slots keep what that buffer held
// before), and a pair handed out in swapped order (the decoder filled both while the audio thread
// waited for the second). The walk below explains every buffer by one of these, or counts it as
// unexplained, and tells how many of each it found.
//
// With --louder-from N, VOL+ was held from music position N on: from there the console's samples
// are the PC's (taken at the start volume) at a volume that only rises, through the volume's
// steps (even values to 254, then 255), and must end at 255.
//   soundcheck PC.wav CONSOLE.raw --at-least SAMPLES [--louder-from SAMPLES]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/musicblock.h"

namespace {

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
    from = 12;
    while (from + 8 <= bytes.size() && std::memcmp(&bytes[from], "data", 4) != 0) {
      uint32_t size = 0;
      std::memcpy(&size, &bytes[from + 4], 4);
      from += 8 + size;
    }
    if (from + 8 > bytes.size()) {
      std::fprintf(stderr, "soundcheck: %s has no data chunk\n", path);
      std::exit(2);
    }
    uint32_t size = 0;
    std::memcpy(&size, &bytes[from + 4], 4);
    from += 8;
    length = std::min<size_t>(size, bytes.size() - from);
  }
  std::vector<int16_t> samples(length / 2);
  std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
  return samples;
}

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The PC's sample p was (s * 180) >> 8; is c (s * v) >> 8 for one of those s?
bool sameAtVolume(int16_t c, int16_t p, int32_t v) {
  const int64_t low = -floorDiv(-256 * int64_t{p}, START_VOLUME);
  const int64_t high = -floorDiv(-256 * (int64_t{p} + 1), START_VOLUME) - 1;
  for (int64_t s = low; s <= high; ++s) {
    if (((s * v) >> 8) == c) return true;
  }
  return false;
}

int32_t nextVolume(int32_t v) { return v >= 254 ? 255 : v + 2; }

struct Walk {
  const std::vector<int16_t>* pc;
  uint32_t louderFrom;
  int32_t volume = START_VOLUME;
  std::vector<std::pair<size_t, int32_t>> levels;  // where each new volume was first seen
  size_t beyond = 0;

  // Does console sample c stand for the PC's sample at index i (raising the volume if need be)?
  bool matches(int16_t c, size_t i) {
    if (i >= pc->size()) {  // written to the device, but after the PC's device had stopped playing
      ++beyond;
      return true;
    }
    if (i < louderFrom) return c == (*pc)[i];
    if (sameAtVolume(c, (*pc)[i], volume)) return true;
    for (int32_t v = nextVolume(volume); v != volume; v = nextVolume(v)) {
      if (sameAtVolume(c, (*pc)[i], v)) {
        volume = v;
        levels.emplace_back(i, v);
        return true;
      }
      if (v == 255) break;
    }
    return false;
  }

  // How many of the buffer's first slots are the music from `from` on, the rest keeping `stale`;
  // -1 if the buffer is not such.
  int explain(const int16_t* buffer, const int16_t* stale, size_t from) {
    int n = 0;
    while (n < PCM_SAMPLES && matches(buffer[n], from + static_cast<size_t>(n))) ++n;
    for (int i = n; i < PCM_SAMPLES; ++i) {
      if (buffer[i] != stale[i]) return -1;
    }
    return n;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--at-least") != 0 || (argc != 5 && (argc != 7 || std::strcmp(argv[5], "--louder-from") != 0))) {
    std::fprintf(stderr, "usage: soundcheck PC.wav CONSOLE.raw --at-least SAMPLES [--louder-from SAMPLES]\n");
    return 2;
  }
  const std::vector<int16_t> pc = readSamples(argv[1], true);
  const std::vector<int16_t> console = readSamples(argv[2], false);
  const size_t atLeast = std::strtoul(argv[4], nullptr, 0);
  Walk walk{&pc, argc == 7 ? static_cast<uint32_t>(std::strtoul(argv[6], nullptr, 0)) : UINT32_MAX, START_VOLUME, {}, 0};

  std::vector<int16_t> held[2] = {std::vector<int16_t>(PCM_SAMPLES), std::vector<int16_t>(PCM_SAMPLES)};
  const size_t buffers = console.size() / PCM_SAMPLES;
  size_t music = 0, full = 0, shortBuffers = 0, staleSlots = 0, swapped = 0, unexplained = 0;
  long firstUnexplained = -1;
  for (size_t k = 0; k < buffers; ++k) {
    const int16_t* b = &console[k * PCM_SAMPLES];
    std::vector<int16_t>& stale = held[k % 2];
    Walk before = walk;
    int n = walk.explain(b, stale.data(), music);
    if (n <= 0 && k + 1 < buffers) {
      // A swapped pair: the next buffer holds the earlier music.
      Walk trial = before;
      const int16_t* next = b + PCM_SAMPLES;
      std::vector<int16_t>& nextStale = held[(k + 1) % 2];
      const int first = trial.explain(next, nextStale.data(), music);
      const int second = first > 0 ? trial.explain(b, stale.data(), music + static_cast<size_t>(first)) : -1;
      if (first > 0 && second >= 0) {
        walk = trial;
        ++swapped;
        for (int m : {first, second}) {
          music += static_cast<size_t>(m);
          full += m == PCM_SAMPLES;
          shortBuffers += m < PCM_SAMPLES;
          staleSlots += static_cast<size_t>(PCM_SAMPLES - m);
        }
        stale.assign(b, b + PCM_SAMPLES);
        nextStale.assign(next, next + PCM_SAMPLES);
        ++k;
        continue;
      }
      walk = before;
      n = walk.explain(b, stale.data(), music);
    }
    if (n < 0) {
      walk = before;
      ++unexplained;
      if (firstUnexplained < 0) firstUnexplained = static_cast<long>(k);
    } else {
      music += static_cast<size_t>(n);
      full += n == PCM_SAMPLES;
      if (n < PCM_SAMPLES) {
        ++shortBuffers;
        staleSlots += static_cast<size_t>(PCM_SAMPLES - n);
      }
    }
    stale.assign(b, b + PCM_SAMPLES);
  }

  std::printf("%zu buffers: %zu full, %zu short (%zu slots kept stale samples), %zu pairs swapped, %zu unexplained",
              buffers, full, shortBuffers, staleSlots, swapped, unexplained);
  if (firstUnexplained >= 0) std::printf(" (the first at byte %ld)", firstUnexplained * PCM_SAMPLES * 2);
  std::printf("; %zu of the PC's %zu samples played", std::min(music, pc.size()), pc.size());
  if (walk.beyond) std::printf(", %zu after its end not compared", walk.beyond);
  std::printf("\n");
  bool ok = unexplained == 0 && music >= atLeast && console.size() % PCM_SAMPLES == 0;
  if (music < atLeast) std::printf("fewer samples than the %zu expected\n", atLeast);
  if (console.size() % PCM_SAMPLES != 0) std::printf("%zu bytes after the last whole buffer\n", console.size() % PCM_SAMPLES * 2);
  if (walk.louderFrom != UINT32_MAX) {
    std::printf("volume: %d", START_VOLUME);
    for (const auto& [at, v] : walk.levels) std::printf(" %d@%zu", v, at);
    std::printf("\n");
    if (walk.volume != 255) {
      std::printf("the volume ended at %d, not 255\n", walk.volume);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
