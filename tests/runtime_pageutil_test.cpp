// Page utilities, the random generator and the noise texture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/noise.h"
#include "base/pageutil.h"
#include "base/random.h"

namespace {

TEST(PageUtil, CopyFrameMovesExactlyTheFirst236Rows) {
  std::vector<uint32_t> src(PAGE_BYTES / 4 + 16), dst(PAGE_BYTES / 4 + 16, 0xDEADBEEF);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint32_t>(i * 2654435761u);
  copyFrame(dst.data(), src.data());
  const auto* s = reinterpret_cast<const uint8_t*>(src.data());
  const auto* d = reinterpret_cast<const uint8_t*>(dst.data());
  EXPECT_EQ(std::memcmp(d, s, FRAME_COPY_BYTES), 0);
  for (size_t b = FRAME_COPY_BYTES; b < dst.size() * 4; b += 4) ASSERT_EQ(dst[b / 4], 0xDEADBEEF) << "byte " << b;
}

TEST(PageUtil, ClearFrameZeroesAll240RowsAndNothingBeyond) {
  std::vector<uint16_t> buf(PAGE_PIXELS + 64, 0xFFFF);
  clearFrame(reinterpret_cast<Page*>(buf.data() + 32));
  for (size_t i = 0; i < buf.size(); ++i) {
    const bool inside = i >= 32 && i < 32 + PAGE_PIXELS;
    ASSERT_EQ(buf[i], inside ? 0 : 0xFFFF) << "word " << i;
  }
}

TEST(PageUtil, ClearBytesZeroesExactlyN) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{154240}}) {
    std::vector<uint8_t> buf(n + 2, 0x77);
    clearBytes(buf.data() + 1, n);
    EXPECT_EQ(buf.front(), 0x77);
    EXPECT_EQ(buf.back(), 0x77);
    for (size_t i = 1; i <= n; ++i) ASSERT_EQ(buf[i], 0) << n;
  }
}

TEST(Random, FollowsTheLehmerSequenceFromTheSeed) {
  seedRandom(33333);
  EXPECT_EQ(nextRandom(), 9643);  // (33334 * 75) mod 65537 - 1
  EXPECT_EQ(nextRandom(), (9644 * 75) % 65537 - 1);

  // Only the low 16 bits of the seed count, negative values included.
  struct Case {
    int32_t seed, same;
  };
  for (const Case c : {Case{65536 + 5, 5}, Case{-1, 65535}, Case{0x7FFF0000, 0}}) {
    seedRandom(c.seed);
    const uint16_t a = nextRandom(), a2 = nextRandom();
    seedRandom(c.same);
    EXPECT_EQ(a, nextRandom()) << c.seed;
    EXPECT_EQ(a2, nextRandom()) << c.seed;
  }
  // From seed 65535, (65536 * 75) mod 65537 = 65462 (65536 is -1 modulo the prime).
  seedRandom(65535);
  EXPECT_EQ(nextRandom(), 65537 - 75 - 1);
}

TEST(Random, VisitsEverySeedBeforeRepeating) {
  // 75 is a primitive root of 65537, so the generator's period is the full 65,536.
  seedRandom(0);
  std::vector<bool> seen(65536);
  for (int i = 0; i < 65536; ++i) {
    const uint16_t v = nextRandom();
    ASSERT_FALSE(seen[v]) << "step " << i;
    seen[v] = true;
  }
}

TEST(Noise, TextureIsSmoothedIntoZeroTo63AndIsTheSameEveryRun) {
  seedRandom(33333);
  makeNoiseTexture();
  std::vector<uint8_t> first(noiseTexture, noiseTexture + NOISE_TEXELS);
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a 64 of the finished texture
  for (uint8_t t : first) {
    ASSERT_LE(t, 63);
    h = (h ^ t) * 0x100000001b3ull;
  }
  // Pinned from a separate model of the three in-place passes (left neighbour already smoothed,
  // right and lower ones not; the last row's lower neighbour wraps to the smoothed first row).
  EXPECT_EQ(h, 0x4a51ce5f57ab402cull);
  const uint8_t row0[8] = {34, 40, 46, 44, 38, 36, 36, 34};
  const uint8_t row255[4] = {30, 33, 37, 38};
  EXPECT_EQ(std::memcmp(noiseTexture, row0, 8), 0);
  EXPECT_EQ(std::memcmp(noiseTexture + 65280, row255, 4), 0);

  seedRandom(33333);
  makeNoiseTexture();
  EXPECT_EQ(std::memcmp(first.data(), noiseTexture, NOISE_TEXELS), 0) << "two runs differ";
}

}  // namespace
