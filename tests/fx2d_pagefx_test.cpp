#include <gtest/gtest.h>

#include "fx2d/pagefx.h"
#include "fx2d_blitcheck.h"

namespace {

GuardedPage was, now, source;
GuardedTexture texWas, texNow;

class Fx2dPageFx : public ::testing::Test {
 protected:
  void SetUp() override {
    fillPattern(now, 5);
    was = now;
    fillPattern(source, 9000);
    fillPattern(texNow, 321);
    texWas = texNow;
    setTargetPage(&now.page);
  }
  // Pixel (x, n) of the half-size sampling from (sx, sy) with the given step.
  static uint16_t sampled(const Page& p, int sx, int sy, int step, int x, int n) {
    return p.pixels[2 * sx + 640 * sy + x * step + n * 640];
  }
};

TEST_F(Fx2dPageFx, HalfCopiesIntoABuffer) {
  copyHalfNoBlue(&source.page, 3, 5, 2, texNow.texels, 10, 20, 100, 60, 256);
  expectTextureRect(texWas, texNow, 10, 20, 100, 60, [&](int x, int n, uint16_t) {
    return static_cast<uint16_t>(sampled(source.page, 3, 5, 2, x, n) & 0xFFC0);
  });
  texWas = texNow;
  copyHalfTinted(&source.page, 0, 0, 3, texNow.texels, 150, 130, 106, 120, 256);
  expectTextureRect(texWas, texNow, 150, 130, 106, 120, [&](int x, int n, uint16_t) {
    const uint16_t s = sampled(source.page, 0, 0, 3, x, n);
    const int v = ((s & 31) + ((s >> 5) & 63)) / 4;
    return static_cast<uint16_t>(((v + 6) << 11) | ((2 * v + 9) << 5) | (v + 5));
  });
  EXPECT_EQ(0, std::memcmp(&was, &now, sizeof was)) << "the target page is not touched";
}

TEST_F(Fx2dPageFx, TintedCopyOfBlackAndWhite) {
  source.page.pixels[0] = 0x0000;
  source.page.pixels[1] = 0xFFFF;
  copyHalfTinted(&source.page, 0, 0, 1, texNow.texels, 0, 0, 2, 1, 256);
  EXPECT_EQ(texNow.texels[0], 0x3125);
  EXPECT_EQ(texNow.texels[1], 0xEEFC);
}

TEST_F(Fx2dPageFx, AddEightWithinOnePage) {
  now.page.pixels[2 * 4 + 640 * 1] = 0xFFFC;  // wraps to 4 as a 16-bit integer
  was = now;
  copyHalfAddEight(&now.page, 4, 1, 2, 200, 150, 60, 40);
  expectPageRect(was, now, 200, 150, 60, 40,
                 [&](int x, int n, uint16_t) { return static_cast<uint16_t>(sampled(was.page, 4, 1, 2, x, n) + 8); });
  EXPECT_EQ(now.page.pixels[150 * 320 + 200], 4);
}

TEST_F(Fx2dPageFx, EnlargeQuadRepeatsEachPixelFourTimes) {
  enlargeQuad(17, 60, source.page.pixels);
  expectPageRect(was, now, 0, 0, 320, 140,
                 [&](int x, int y, uint16_t) { return source.page.pixels[(60 + y) * 320 + 17 + x / 4]; });
  EXPECT_EQ(now.page.pixels[5 * 320 + 319], source.page.pixels[65 * 320 + 17 + 79]);
}

TEST_F(Fx2dPageFx, StretchEchoBlendsWithTheLeftPixelOfEachPair) {
  stretchEcho(80, 10, 0, 120, 100);
  expectPageRect(was, now, 0, 120, 320, 100, [&](int x, int r, uint16_t) {
    const uint16_t s = was.page.pixels[(10 + r) * 320 + 80 + x / 2];
    const uint16_t d = was.page.pixels[(120 + r) * 320 + (x & ~1)];
    return quarter(s, d);
  });
}

TEST_F(Fx2dPageFx, WipeBandsShrinksEachBandFromItsBottom) {
  for (int k : {0, 640, 8960, 9599}) {
    fillPattern(now, 5);
    wipeBands(source.page.pixels, k);
    for (int band = 0; band < 8; ++band) {
      for (int i = 0; i < 9600; ++i) {
        const int p = band * 9600 + i;
        ASSERT_EQ(now.page.pixels[p], i < 9600 - k ? source.page.pixels[p] : was.page.pixels[p])
            << "k " << k << " band " << band << " offset " << i;
      }
    }
    EXPECT_EQ(0, std::memcmp(was.after, now.after, sizeof was.after));
  }
  for (int k : {9600, 20000}) {
    fillPattern(now, 5);
    wipeBands(source.page.pixels, k);
    EXPECT_EQ(0, std::memcmp(&was, &now, sizeof was)) << k;
  }
}

// A pixel brightened by the channel rule: red and blue + amount / 2, green + amount, each clamped.
uint16_t brightened(uint16_t d, int amount) {
  const int h = amount / 2, r = (d >> 11) + h, g = ((d >> 5) & 63) + amount, b = (d & 31) + h;
  return static_cast<uint16_t>((r < 31 ? r : 31) << 11 | (g < 63 ? g : 63) << 5 | (b < 31 ? b : 31));
}

TEST_F(Fx2dPageFx, BrightenPageClampsAndSparesTheBottomRows) {
  brightenPage(0);
  EXPECT_EQ(0, std::memcmp(&was, &now, sizeof was));
  brightenPage(64);
  expectPageRect(was, now, 0, 0, 320, 238, [](int, int, uint16_t) { return 0xFFFF; });
  fillPattern(now, 5);
  brightenPage(5);
  expectPageRect(was, now, 0, 0, 320, 238, [](int, int, uint16_t d) { return brightened(d, 5); });
}

// Every pixel value, in both halves of a 32-bit word, against the channel rule for every amount
// up to where all channels are at their tops, and a few beyond.
TEST_F(Fx2dPageFx, BrightenPageMatchesTheChannelRuleForEveryPixelAndAmount) {
  std::vector<int> amounts;
  for (int a = 1; a <= 66; ++a) amounts.push_back(a);
  for (int a : {127, 255, 4096, 65535}) amounts.push_back(a);
  for (int a : amounts) {
    for (int shift : {0, 1}) {
      for (int i = 0; i < PAGE_PIXELS; ++i) now.page.pixels[i] = static_cast<uint16_t>(i + shift);
      was = now;
      brightenPage(static_cast<uint16_t>(a));
      expectPageRect(was, now, 0, 0, 320, 238, [a](int, int, uint16_t d) { return brightened(d, a); });
    }
  }
}

// The flash left to the copy shows what brightenPage and a plain copy would: rows 0..235 in the
// copy, rows 236 and 237 at once in the page, and, when something is to be drawn over the frame,
// the rest in place on request.
TEST_F(Fx2dPageFx, BrighteningOnTheWayToTheDisplayShowsWhatBrightenPageDoes) {
  constexpr int COPIED_ROWS = 236;
  for (int a : {1, 9, 63}) {
    SCOPED_TRACE(a);
    fillPattern(now, 5);
    was = now;
    brightenOnPresent(static_cast<uint16_t>(a));
    expectPageRect(was, now, 0, COPIED_ROWS, 320, 2, [a](int, int, uint16_t d) { return brightened(d, a); });
    const uint16_t amount = takePresentAmount();
    EXPECT_EQ(amount, a);
    EXPECT_EQ(takePresentAmount(), 0) << "taken once";
    fillPattern(source, 77);
    GuardedPage shown = source;
    copyFrameBrightened(shown.page.pixels, &now.page, amount);
    for (int i = 0; i < PAGE_PIXELS; ++i) {
      const uint16_t want = i < COPIED_ROWS * PAGE_WIDTH ? brightened(was.page.pixels[i], a) : source.page.pixels[i];
      ASSERT_EQ(shown.page.pixels[i], want) << "pixel " << i;
    }
    EXPECT_EQ(0, std::memcmp(shown.after, source.after, sizeof shown.after));

    fillPattern(now, 5);
    brightenOnPresent(static_cast<uint16_t>(a));
    brightenInPlaceNow(&now.page);
    EXPECT_EQ(takePresentAmount(), 0);
    expectPageRect(was, now, 0, 0, 320, 238, [a](int, int, uint16_t d) { return brightened(d, a); });
    brightenAsShown(&now.page);  // what the copy took, the page already holds
    expectPageRect(was, now, 0, 0, 320, 238, [a](int, int, uint16_t d) { return brightened(d, a); });

    // A reader of the shown frame after the copy took the flash: brightened once, then no more.
    fillPattern(now, 5);
    brightenOnPresent(static_cast<uint16_t>(a));
    EXPECT_EQ(takePresentAmount(), a);
    brightenAsShown(&now.page);
    brightenAsShown(&now.page);
    expectPageRect(was, now, 0, 0, 320, 238, [a](int, int, uint16_t d) { return brightened(d, a); });
  }
  // A copy without a flash leaves nothing for a reader.
  fillPattern(now, 5);
  brightenOnPresent(9);
  takePresentAmount();
  EXPECT_EQ(takePresentAmount(), 0);
  brightenAsShown(&now.page);
  EXPECT_EQ(0, std::memcmp(was.after, now.after, sizeof was.after));
  expectPageRect(was, now, 0, COPIED_ROWS, 320, 2, [](int, int, uint16_t d) { return brightened(d, 9); });
  fillPattern(now, 5);
  brightenOnPresent(0);
  EXPECT_EQ(takePresentAmount(), 0);
  EXPECT_EQ(0, std::memcmp(&was, &now, sizeof was));
}

}  // namespace
