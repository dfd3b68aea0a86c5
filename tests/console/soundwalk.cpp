#include "soundwalk.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/musicblock.h"

namespace {

constexpr size_t MAX_REASONS = 6;

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The reference's sample p was (s * 180) >> 8; is c (s * v) >> 8 for one of those s?
bool sameAtVolume(int16_t c, int16_t p, int32_t v) {
  const int64_t low = -floorDiv(-256 * int64_t{p}, START_VOLUME);
  const int64_t high = -floorDiv(-256 * (int64_t{p} + 1), START_VOLUME) - 1;
  for (int64_t s = low; s <= high; ++s) {
    if (((s * v) >> 8) == c) return true;
  }
  return false;
}

int32_t nextVolume(int32_t v) { return v >= 254 ? 255 : v + 2; }

bool contains(const std::vector<uint32_t>& sorted, size_t position) {
  return position <= UINT32_MAX && std::binary_search(sorted.begin(), sorted.end(), static_cast<uint32_t>(position));
}

struct Walk {
  const std::vector<int16_t>* reference;
  uint32_t louderFrom;
  int32_t volume = START_VOLUME;
  std::vector<std::pair<size_t, int32_t>> levels;  // where each new volume was first seen

  // Does console sample c stand for the reference's sample i (raising the volume if need be)?
  bool matches(int16_t c, size_t i) {
    if (i >= reference->size()) return false;
    if (i < louderFrom) return c == (*reference)[i];
    if (sameAtVolume(c, (*reference)[i], volume)) return true;
    for (int32_t v = nextVolume(volume);; v = nextVolume(v)) {
      if (sameAtVolume(c, (*reference)[i], v)) {
        volume = v;
        levels.emplace_back(i, v);
        return true;
      }
      if (v == 255) return false;
    }
  }
};

// How a buffer reads as the music from `from` on: n = PCM_SAMPLES when full, n < PCM_SAMPLES when
// short (slots n.. keep what the buffer held before, so the music ran dry at from + n), -1 when
// neither. Of the short readings the one whose dry position the stand-in saw is taken.
struct Reading {
  int n = -1;
  bool seen = false;  // full, or short where the stand-in saw the cause
  bool accepted() const { return n >= 0 && seen; }
};

Reading readBuffer(Walk& walk, const int16_t* b, const int16_t* stale, size_t from, const HandOverSeen& seen) {
  Walk trial = walk;
  int longest = 0;
  while (longest < PCM_SAMPLES && trial.matches(b[longest], from + static_cast<size_t>(longest))) ++longest;
  if (longest == PCM_SAMPLES) {
    walk = trial;
    return {PCM_SAMPLES, true};
  }
  int staleFrom = PCM_SAMPLES;
  while (staleFrom > 0 && b[staleFrom - 1] == stale[staleFrom - 1]) --staleFrom;
  if (staleFrom > longest) return {};
  // Every split from staleFrom to longest reads the buffer (a stale sample may equal the next
  // one of the music); the one the stand-in saw wins.
  Reading r{longest, false};
  for (int n = longest; n >= staleFrom && !r.seen; --n) {
    const size_t dry = from + static_cast<size_t>(n);
    if (contains(seen.lowRing, dry) || dry == seen.playStopped) r = {n, true};
  }
  trial = walk;
  for (int i = 0; i < r.n; ++i) trial.matches(b[i], from + static_cast<size_t>(i));
  walk = trial;
  return r;
}

std::string describeMismatch(const Walk& walk, const int16_t* b, size_t from) {
  Walk trial = walk;
  for (int i = 0; i < PCM_SAMPLES; ++i) {
    const size_t at = from + static_cast<size_t>(i);
    if (trial.matches(b[i], at)) continue;
    if (at >= walk.reference->size()) return "slot " + std::to_string(i) + " is after the reference's end";
    return "slot " + std::to_string(i) + " holds " + std::to_string(b[i]) + " where the music has " +
           std::to_string((*walk.reference)[at]) + " (at the start volume), and the buffer is no short one";
  }
  return "it differs";
}

}  // namespace

SoundWalk walkSound(const std::vector<int16_t>& reference, const std::vector<int16_t>& console, uint32_t louderFrom,
                    const HandOverSeen& seen) {
  Walk walk{&reference, louderFrom, START_VOLUME, {}};
  SoundWalk r;
  auto fail = [&r](size_t buffers, const std::string& why) {
    r.failed += buffers;
    if (r.reasons.size() < MAX_REASONS) r.reasons.push_back(why);
  };
  auto count = [&r](int n) {
    r.music += static_cast<size_t>(n);
    r.full += n == PCM_SAMPLES;
    r.shortBuffers += n < PCM_SAMPLES;
    r.staleSlots += static_cast<size_t>(PCM_SAMPLES - n);
  };
  auto where = [](size_t k, size_t music) {
    return "buffer " + std::to_string(k) + " (byte " + std::to_string(k * PCM_SAMPLES * 2) + ", music position " +
           std::to_string(music) + ")";
  };
  std::vector<int16_t> held[2] = {std::vector<int16_t>(PCM_SAMPLES), std::vector<int16_t>(PCM_SAMPLES)};
  r.buffers = console.size() / PCM_SAMPLES;
  for (size_t k = 0; k < r.buffers; ++k) {
    const int16_t* b = &console[k * PCM_SAMPLES];
    std::vector<int16_t>& stale = held[k % 2];
    const Walk before = walk;
    const Reading one = readBuffer(walk, b, stale.data(), r.music, seen);
    if (one.accepted()) {
      count(one.n);
      stale.assign(b, b + PCM_SAMPLES);
      continue;
    }
    walk = before;
    // A swapped pair: this buffer and the next hold the music in the other order.
    if (k + 1 < r.buffers) {
      Walk trial = before;
      const int16_t* next = b + PCM_SAMPLES;
      std::vector<int16_t>& nextStale = held[(k + 1) % 2];
      const Reading first = readBuffer(trial, next, nextStale.data(), r.music, seen);
      const Reading second =
          first.n > 0 ? readBuffer(trial, b, stale.data(), r.music + static_cast<size_t>(first.n), seen) : Reading{};
      if (first.n > 0 && second.n >= 0) {
        const bool odd = k % 2 == 1, empty = contains(seen.bothEmpty, r.music);
        const bool allowed = odd && empty && first.accepted() && second.accepted();
        if (allowed) {
          ++r.swappedPairs;
        } else if (one.n < 0) {
          fail(2, where(k, r.music) + " and the next hold the music in swapped order, but " +
                      (!odd     ? std::string("a swap can only start at an odd buffer")
                       : !empty ? "the stand-in never saw both buffers empty there"
                                : "a short buffer in the pair was not seen to run dry"));
        }
        if (allowed || one.n < 0) {
          walk = trial;
          count(first.n);
          count(second.n);
          stale.assign(b, b + PCM_SAMPLES);
          nextStale.assign(next, next + PCM_SAMPLES);
          ++k;
          continue;
        }
      }
    }
    const Reading again = readBuffer(walk, b, stale.data(), r.music, seen);
    if (again.n >= 0) {  // short, but nothing seen explains it; the walk goes on after it
      fail(1, where(k, r.music) + ": from slot " + std::to_string(again.n) +
                  " on it keeps what the buffer held before, but the stand-in never saw the ring run dry at position " +
                  std::to_string(r.music + static_cast<size_t>(again.n)));
      count(again.n);
    } else {  // taken as standing for a whole buffer of the music, so one bad buffer stays one
      fail(1, where(k, r.music) + ": " + describeMismatch(before, b, r.music));
      walk = before;
      r.music += PCM_SAMPLES;
    }
    stale.assign(b, b + PCM_SAMPLES);
  }
  r.volume = walk.volume;
  r.levels = walk.levels;
  return r;
}
