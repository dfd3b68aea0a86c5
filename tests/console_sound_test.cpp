// The whole-console run's sound walk: what a decoder that falls behind may do to the buffers is
// accepted and counted where the stand-in saw its cause, anything else is not.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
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
  uint32_t louderFrom;
  HandOverSeen seen;
  size_t shortBuffers, swappedPairs, failed;
  int32_t volume;      // at the end
  const char* reason;  // in the first reason given, when it fails
};

Buffers asPlayed(const Music& m) {
  Buffers b;
  for (size_t k = 0; k < BUFFERS; ++k) b.push_back(m.buffer(k));
  return b;
}

Buffers swapped(const Music& m, size_t first) {
  Buffers b = asPlayed(m);
  std::swap(b[first], b[first + 1]);
  return b;
}

// Buffer 2 (pcm1 again) gets `taken` samples, the rest keeps buffer 0's; the music goes on from
// there in the next buffers.
Buffers filledShort(const Music& m, size_t taken) {
  const Buffers played = asPlayed(m);
  const std::vector<int16_t> all = join(played);
  Buffers b(played.begin(), played.begin() + 2);
  std::vector<int16_t> shortOne(all.begin() + 2 * PCM_SAMPLES,
                                all.begin() + static_cast<long>(2 * PCM_SAMPLES + taken));
  shortOne.insert(shortOne.end(), b[0].begin() + static_cast<long>(taken), b[0].end());
  b.push_back(shortOne);
  for (size_t k = 0; k + 1 < BUFFERS - 3; ++k) {
    const auto from = all.begin() + static_cast<long>(2 * PCM_SAMPLES + taken + k * PCM_SAMPLES);
    b.emplace_back(from, from + PCM_SAMPLES);
  }
  return b;
}

// The music whose sample after the short buffer's end equals what that slot held before.
Music withStaleEcho() {
  Music m;
  m.raw[2 * PCM_SAMPLES + 1000] = m.raw[1000];
  m.pc[2 * PCM_SAMPLES + 1000] = m.pc[1000];
  return m;
}

constexpr uint32_t SHORT_END = 2 * PCM_SAMPLES + 1000;  // where filledShort(m, 1000) runs dry
const HandOverSeen NOTHING_SEEN{};
const HandOverSeen RING_DRY{{SHORT_END}, {}, NO_POSITION};

const Case CASES[] = {
    {"every byte the PC's", asPlayed, NEVER_LOUDER, NOTHING_SEEN, 0, 0, 0, START_VOLUME, ""},
    {"a pair swapped from an odd buffer, both buffers seen empty",
     [](const Music& m) { return swapped(m, 3); },
     NEVER_LOUDER,
     {{}, {3 * PCM_SAMPLES}, NO_POSITION},
     0,
     1,
     0,
     START_VOLUME,
     ""},
    {"a pair swapped from an odd buffer, never seen empty",
     [](const Music& m) { return swapped(m, 3); },
     NEVER_LOUDER,
     {{}, {2 * PCM_SAMPLES}, NO_POSITION},
     0,
     0,
     2,
     START_VOLUME,
     "never saw both buffers empty"},
    // pcm1 is taken first, so no swap can put pcm2's music before it.
    {"a pair swapped from an even buffer",
     [](const Music& m) { return swapped(m, 2); },
     NEVER_LOUDER,
     {{}, {2 * PCM_SAMPLES}, NO_POSITION},
     0,
     0,
     2,
     START_VOLUME,
     "only start at an odd buffer"},
    {"the first two buffers reversed",
     [](const Music& m) { return swapped(m, 0); },
     NEVER_LOUDER,
     {{}, {0}, NO_POSITION},
     0,
     0,
     2,
     START_VOLUME,
     "buffer 0 (byte 0"},
    {"a buffer filled short where the ring ran dry", [](const Music& m) { return filledShort(m, 1000); }, NEVER_LOUDER,
     RING_DRY, 1, 0, 0, START_VOLUME, ""},
    {"a buffer filled short where play was switched off",
     [](const Music& m) { return filledShort(m, 1000); },
     NEVER_LOUDER,
     {{}, {}, SHORT_END},
     1,
     0,
     0,
     START_VOLUME,
     ""},
    {"a buffer filled short where the ring was never seen dry",
     [](const Music& m) { return filledShort(m, 1000); },
     NEVER_LOUDER,
     {{SHORT_END - 1}, {}, NO_POSITION},
     1,
     0,
     1,
     START_VOLUME,
     "never saw the ring run dry at position 9192"},
    {"a buffer handed out without a sample in it", [](const Music& m) { return filledShort(m, 0); }, NEVER_LOUDER,
     NOTHING_SEEN, 1, 0, 1, START_VOLUME, "buffer 2 (byte 16384, music position 8192): from slot 0 on"},
    {"one sample changed",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       b[4][17] ^= 1;
       return b;
     },
     NEVER_LOUDER, NOTHING_SEEN, 0, 0, 1, START_VOLUME, "buffer 4 (byte 32768, music position 16384): slot 17 holds"},
    {"the last slot of each buffer never written",
     [](const Music& m) {
       // 4,095 samples of the music a buffer, the last slot keeping the zero it was set up with.
       const std::vector<int16_t> all = join(asPlayed(m));
       Buffers b;
       for (size_t k = 0; k < BUFFERS; ++k) {
         const auto from = all.begin() + static_cast<long>(k * (PCM_SAMPLES - 1));
         b.emplace_back(from, from + PCM_SAMPLES - 1);
         b.back().push_back(0);
       }
       return b;
     },
     NEVER_LOUDER, NOTHING_SEEN, BUFFERS, 0, BUFFERS, START_VOLUME,
     "buffer 0 (byte 0, music position 0): from slot 4095 on it keeps what the buffer held before"},
    {"a buffer lost",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       b.erase(b.begin() + 3);
       return b;
     },
     NEVER_LOUDER, NOTHING_SEEN, 0, 0, BUFFERS - 4, START_VOLUME, "buffer 3 "},
    {"a buffer written twice",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       b.insert(b.begin() + 3, b[3]);
       b.pop_back();
       return b;
     },
     NEVER_LOUDER, NOTHING_SEEN, 0, 0, 4, START_VOLUME, "buffer 4 "},
    {"louder by steps from VOL+ on, up to 255",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       const int32_t volumes[] = {200, 230, 254, 255, 255};
       for (size_t k = 3; k < BUFFERS; ++k) b[k] = m.buffer(k, volumes[k - 3]);
       return b;
     },
     3 * PCM_SAMPLES, NOTHING_SEEN, 0, 0, 0, 255, ""},
    {"louder before VOL+ was held",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       b[2] = m.buffer(2, 200);
       return b;
     },
     3 * PCM_SAMPLES, NOTHING_SEEN, 0, 0, 1, START_VOLUME, "buffer 2 "},
    {"quieter again while VOL+ is held",
     [](const Music& m) {
       Buffers b = asPlayed(m);
       for (size_t k = 3; k < BUFFERS; ++k) b[k] = m.buffer(k, k == 4 ? 200 : 255);
       return b;
     },
     3 * PCM_SAMPLES, NOTHING_SEEN, 0, 0, 1, 255, "buffer 4 "},
};

TEST(ConsoleSound, TheWalkAcceptsWhatTheHandOverAllowsWhereItWasSeenAndNothingElse) {
  const Music m;
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const SoundWalk w = walkSound(m.pc, join(c.console(m)), c.louderFrom, c.seen);
    EXPECT_EQ(w.shortBuffers, c.shortBuffers);
    EXPECT_EQ(w.swappedPairs, c.swappedPairs);
    EXPECT_EQ(w.failed, c.failed);
    EXPECT_EQ(w.volume, c.volume);
    if (c.failed == 0) {
      EXPECT_TRUE(w.reasons.empty());
      EXPECT_EQ(w.full + w.shortBuffers, w.buffers);
      EXPECT_EQ(w.staleSlots, c.shortBuffers ? PCM_SAMPLES - 1000u : 0u);
    } else {
      ASSERT_FALSE(w.reasons.empty());
      EXPECT_NE(w.reasons[0].find(c.reason), std::string::npos) << w.reasons[0];
    }
  }
}

// A stale sample that equals the next one of the music must not pull the walk one sample on:
// the split is where the stand-in saw the ring run dry, and every later buffer is the music's.
TEST(ConsoleSound, AShortBufferSplitsWhereTheRingRanDryThoughAStaleSampleMatchesTheMusic) {
  const Music m = withStaleEcho();
  const SoundWalk w = walkSound(m.pc, join(filledShort(m, 1000)), NEVER_LOUDER, RING_DRY);
  EXPECT_EQ(w.failed, 0u);
  EXPECT_EQ(w.shortBuffers, 1u);
  EXPECT_EQ(w.staleSlots, PCM_SAMPLES - 1000u);
}

// The music runs on after the reference ends: what comes after is not taken as matching.
TEST(ConsoleSound, MusicAfterTheReferenceEndsFails) {
  const Music m;
  std::vector<int16_t> reference = m.pc;
  reference.resize(reference.size() - 100);
  const SoundWalk w = walkSound(reference, join(asPlayed(m)), NEVER_LOUDER, NOTHING_SEEN);
  EXPECT_EQ(w.failed, 1u);
  ASSERT_FALSE(w.reasons.empty());
  EXPECT_NE(w.reasons[0].find("after the reference's end"), std::string::npos) << w.reasons[0];
}

}  // namespace
