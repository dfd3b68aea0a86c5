// The whole-console run's sound walk: what a decoder that falls behind may do to the buffers is
// accepted and counted, anything else is not.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "audio/musicblock.h"
#include "console/soundwalk.h"

namespace {

// Builds eight buffers of repeatable pseudo-random music and, for each case, a console stream that
// departs from it in one way. The test joins that stream and hands it to walkSound with the
// undisturbed PC samples, then compares the walk's counts and final volume with the case's. Swaps,
// short fills and rising volume after the given point must be explained; other changes must show
// up as unexplained buffers.
constexpr size_t BUFFERS = 8;

// The music before the volume: raw samples, and the PC's copy of them at the start volume.
struct Music {
  // Kept unscaled so that buffer() can render the same passage at another volume: a raw 1000 at
  // volume 200 gives 200000 >> 8 = 781.
  std::vector<int32_t> raw;
  std::vector<int16_t> pc;
  Music() {
    uint32_t x = 12345;
    for (size_t i = 0; i < BUFFERS * PCM_SAMPLES; ++i) {
      // The fixed seed makes each run identical; the upper half is taken because the low bits of
      // such a generator repeat after short periods.
      x = x * 1103515245u + 12345u;
      raw.push_back(static_cast<int16_t>(x >> 16));
      pc.push_back(static_cast<int16_t>((int64_t{raw.back()} * START_VOLUME) >> 8));
    }
  }
  // Buffer k of the PC's, at a volume.
  std::vector<int16_t> buffer(size_t k, int32_t volume = START_VOLUME) const {
    std::vector<int16_t> b;
    for (size_t i = k * PCM_SAMPLES; i < (k + 1) * PCM_SAMPLES; ++i) {
      b.push_back(static_cast<int16_t>((int64_t{raw[i]} * volume) >> 8));
    }
    return b;
  }
};

using Buffers = std::vector<std::vector<int16_t>>;

std::vector<int16_t> join(const Buffers& buffers) {
  std::vector<int16_t> all;
  for (const auto& b : buffers) all.insert(all.end(), b.begin(), b.end());
  return all;
}

struct Case {
  const char* name;
  std::function<Buffers(const Music&)> console;
  // Sample index from which a higher volume is acceptable.
  uint32_t louderFrom;
  // Counted in buffers, not samples.
  size_t shortBuffers, swappedPairs, unexplained;
  int32_t volume;  // at the end
};

Buffers asPlayed(const Music& m) {
  Buffers b;
  for (size_t k = 0; k < BUFFERS; ++k) b.push_back(m.buffer(k));
  return b;
}

const Case CASES[] = {
    {"every byte the PC's", asPlayed, NEVER_LOUDER, 0, 0, 0, START_VOLUME},
    {"a pair swapped",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       std::swap(b[2], b[3]);
       return b;
     },
     NEVER_LOUDER, 0, 1, 0, START_VOLUME},
    {"a buffer filled short, its tail stale",
     [](const Music& m) {
       // Buffer 2 (pcm1 again) gets 1,000 samples, the rest keeps buffer 0's; the music goes on
       // from there in the next buffers.
       const Buffers played = asPlayed(m);
       const std::vector<int16_t> all = join(played);
       Buffers b(played.begin(), played.begin() + 2);
       std::vector<int16_t> shortOne(all.begin() + 2 * PCM_SAMPLES, all.begin() + 2 * PCM_SAMPLES + 1000);
       shortOne.insert(shortOne.end(), b[0].begin() + 1000, b[0].end());
       b.push_back(shortOne);
       // Runs for k = 0 to 3, so the stream has seven buffers and ends at sample 6 * PCM_SAMPLES +
       // 1000, still inside the music.
       for (size_t k = 0; k + 1 < BUFFERS - 3; ++k) {
         const auto from = all.begin() + static_cast<long>(2 * PCM_SAMPLES + 1000 + k * PCM_SAMPLES);
         b.emplace_back(from, from + PCM_SAMPLES);
       }
       return b;
     },
     NEVER_LOUDER, 1, 0, 0, START_VOLUME},
    {"one sample changed",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       b[4][17] ^= 1;
       return b;
     },
     NEVER_LOUDER, 0, 0, 1, START_VOLUME},
    {"a buffer lost",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       // Buffers 4 to 7 each move one place forward, so those four no longer match their
       // positions.
       b.erase(b.begin() + 3);
       return b;
     },
     NEVER_LOUDER, 0, 0, BUFFERS - 4, START_VOLUME},
    {"a buffer written twice",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       // The first copy is in its place; the second copy and old buffers 4 to 6 behind it are one
       // late, which makes four.
       b.insert(b.begin() + 3, b[3]);
       b.pop_back();
       return b;
     },
     NEVER_LOUDER, 0, 0, 4, START_VOLUME},
    {"louder by steps from VOL+ on, up to 255",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       // The repeated 255 checks that an unchanged volume is accepted too.
       const int32_t volumes[] = {200, 230, 254, 255, 255};
       for (size_t k = 3; k < BUFFERS; ++k) b[k] = m.buffer(k, volumes[k - 3]);
       return b;
     },
     3 * PCM_SAMPLES, 0, 0, 0, 255},
    {"louder before VOL+ was held",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       b[2] = m.buffer(2, 200);
       return b;
     },
     3 * PCM_SAMPLES, 0, 0, 1, START_VOLUME},
    {"quieter again while VOL+ is held",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       // Only buffer 4 drops to 200 after 255 was reached, so it alone is unexplained and the
       // final volume stays 255.
       for (size_t k = 3; k < BUFFERS; ++k) b[k] = m.buffer(k, k == 4 ? 200 : 255);
       return b;
     },
     3 * PCM_SAMPLES, 0, 0, 1, 255},
};

TEST(ConsoleSound, TheWalkAcceptsWhatTheHandOverAllowsAndNothingElse) {
  const Music m;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const SoundWalk w = walkSound(m.pc, join(c.console(m)), c.louderFrom);
    EXPECT_EQ(w.shortBuffers, c.shortBuffers);
    EXPECT_EQ(w.swappedPairs, c.swappedPairs);
    EXPECT_EQ(w.unexplained, c.unexplained);
    EXPECT_EQ(w.volume, c.volume);
    // The sum holds only when nothing is unexplained; swapped buffers count as full here.
    if (c.unexplained == 0) {
      EXPECT_EQ(w.full + w.shortBuffers, w.buffers);
      EXPECT_EQ(w.staleSlots, c.shortBuffers ? PCM_SAMPLES - 1000u : 0u);
    }
  }
}

}  // namespace
