#include "soundwalk.h"

#include <cstdint>
#include <vector>

#include "audio/musicblock.h"

namespace {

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

SoundWalk walkSound(const std::vector<int16_t>& pc, const std::vector<int16_t>& console, uint32_t louderFrom) {
  Walk walk{&pc, louderFrom, START_VOLUME, {}, 0};
  SoundWalk r;
  std::vector<int16_t> held[2] = {std::vector<int16_t>(PCM_SAMPLES), std::vector<int16_t>(PCM_SAMPLES)};
  r.buffers = console.size() / PCM_SAMPLES;
  for (size_t k = 0; k < r.buffers; ++k) {
    const int16_t* b = &console[k * PCM_SAMPLES];
    std::vector<int16_t>& stale = held[k % 2];
    Walk before = walk;
    int n = walk.explain(b, stale.data(), r.music);
    if (n <= 0 && k + 1 < r.buffers) {
      // A swapped pair: the next buffer holds the earlier music.
      Walk trial = before;
      const int16_t* next = b + PCM_SAMPLES;
      std::vector<int16_t>& nextStale = held[(k + 1) % 2];
      const int first = trial.explain(next, nextStale.data(), r.music);
      const int second = first > 0 ? trial.explain(b, stale.data(), r.music + static_cast<size_t>(first)) : -1;
      if (first > 0 && second >= 0) {
        walk = trial;
        ++r.swappedPairs;
        for (int m : {first, second}) {
          r.music += static_cast<size_t>(m);
          r.full += m == PCM_SAMPLES;
          r.shortBuffers += m < PCM_SAMPLES;
          r.staleSlots += static_cast<size_t>(PCM_SAMPLES - m);
        }
        stale.assign(b, b + PCM_SAMPLES);
        nextStale.assign(next, next + PCM_SAMPLES);
        ++k;
        continue;
      }
      walk = before;
      n = walk.explain(b, stale.data(), r.music);
    }
    if (n < 0) {  // taken as standing for a whole buffer of the music, so one bad buffer stays one
      walk = before;
      r.music += PCM_SAMPLES;
      ++r.unexplained;
      if (r.firstUnexplained < 0) r.firstUnexplained = static_cast<long>(k);
    } else {
      r.music += static_cast<size_t>(n);
      r.full += n == PCM_SAMPLES;
      if (n < PCM_SAMPLES) {
        ++r.shortBuffers;
        r.staleSlots += static_cast<size_t>(PCM_SAMPLES - n);
      }
    }
    stale.assign(b, b + PCM_SAMPLES);
  }

  r.beyond = walk.beyond;
  r.volume = walk.volume;
  r.levels = walk.levels;
  return r;
}
