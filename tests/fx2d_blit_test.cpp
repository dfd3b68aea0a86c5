/*
 * Checks the 2D drawing primitives pixel by pixel on a page and a texture that sit between guard
 * zones. Before each test the fixture fills `now` and `texNow` with a pattern, copies them to
 * `was` and `texWas`, and makes `now` the target page. A test then draws, and works out each
 * expected pixel from the source image and the old background. Pixels outside the expected
 * rectangle, and the guards, must be unchanged. A test that draws again on the result must first
 * refresh its snapshot, or the earlier drawing counts as a stray write.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "fx2d/blit.h"
#include "fx2d_blitcheck.h"

namespace {

GuardedPage was, now;
GuardedTexture texWas, texNow;

class Fx2dBlit : public ::testing::Test {
 protected:
  void SetUp() override {
    fillPattern(now, 11);
    was = now;
    fillPattern(texNow, 77);
    texWas = texNow;
    setTargetPage(&now.page);
  }
  const std::vector<uint16_t> pal = makePalette();
};

TEST_F(Fx2dBlit, BlendRules) {
  // The background is halved per channel: 31, 63, 31 become 15, 31, 15. The quarter blend below
  // leaves 7 in all three channels, green included.
  EXPECT_EQ(blendHalf(0x0000, 0xFFFF), 0x7BEF);
  EXPECT_EQ(blendQuarter(0x0000, 0xFFFF), 0x38E7);
  EXPECT_EQ(blendHalf(0x8000, 0x0842), 0x8021);  // red 1 halves to 0, not into green
}

TEST_F(Fx2dBlit, WholePageOpaqueAndOr) {
  const auto image = makeImage(320, 240);
  blitPageIndexed(image.data(), pal.data());
  expectPageRect(was, now, 0, 0, 320, 240, [&](int x, int y, uint16_t) { return pal[image[y * 320 + x]]; });
  was = now;
  const auto other = makeImage(321, 240);  // shifted pattern
  blitPageIndexedOr(other.data(), pal.data());
  expectPageRect(was, now, 0, 0, 320, 240,
                 [&](int x, int y, uint16_t d) { return static_cast<uint16_t>(d | pal[other[y * 320 + x]]); });
}

TEST_F(Fx2dBlit, ViewOrReadsAWindow) {
  const auto image = makeImage(400, 300);
  // The window starts at column 33 of row 17, so page pixel (0, 0) reads image byte 17 * 400 + 33
  // = 6833.
  blitViewOr(image.data(), 400, 33, 17, pal.data());
  expectPageRect(was, now, 0, 0, 320, 240, [&](int x, int y, uint16_t d) {
    return static_cast<uint16_t>(d | pal[image[(17 + y) * 400 + 33 + x]]);
  });
}

TEST_F(Fx2dBlit, BandBlendIsKeyedHalfBackground) {
  const auto image = makeImage(400, 40);
  blitBandBlend(image.data(), 400, 20, 0, 100, 5, 3, pal.data());
  expectPageRect(was, now, 0, 100, 320, 20, [&](int x, int n, uint16_t d) {
    const uint8_t v = image[(3 + n) * 400 + 5 + x];
    // Index 0 leaves the background as it was, although palette entry 0 is not black. A blitter
    // that forgot the key would show up here.
    return v ? half(pal[v], d) : d;
  });
}

TEST_F(Fx2dBlit, TurnedBlendsReadSourceRowsAsColumns) {
  const auto image = makeImage(300, 70);
  blitTurnedBlend(image.data(), 50, 300, 30, 0, 10, 20, pal.data());
  expectPageRect(was, now, 30, 0, 50, 240, [&](int i, int n, uint16_t d) {
    // Page column 30 + i shows source row 10 + i, and moving down the page moves right along that
    // row, from column 20 to 259.
    const uint8_t v = image[(10 + i) * 300 + 20 + n];
    return v ? half(pal[v], d) : d;
  });
  was = now;
  blitTurnedBlendReversed(image.data(), 40, 300, 250, 0, 12, 250, pal.data());
  expectPageRect(was, now, 250, 0, 40, 240, [&](int i, int n, uint16_t d) {
    // Here the source column falls as the page row rises, from 250 to 11. The first source row
    // read is the one after the row passed in, 13 for an argument of 12.
    const uint8_t v = image[(12 + 1 + i) * 300 + 250 - n];
    return v ? half(pal[v], d) : d;
  });
}

TEST_F(Fx2dBlit, SpriteBlend) {
  const auto image = makeImage(17, 9);
  blitSpriteBlend(image.data(), pal.data(), 100, 50, 17, 9);
  expectPageRect(was, now, 100, 50, 17, 9, [&](int x, int y, uint16_t d) {
    const uint8_t v = image[y * 17 + x];
    return v ? half(pal[v], d) : d;
  });
}

TEST_F(Fx2dBlit, IntoTextureStraightAndTurned) {
  const auto image = makeImage(724, 17);
  blitIntoTexture(image.data(), 724, 17, 3, 200, 100, 0, pal.data(), 250, texNow.texels);
  expectTextureRect(texWas, texNow, 3, 200, 250, 17, [&](int x, int n, uint16_t d) {
    const uint8_t v = image[n * 724 + 100 + x];
    return v ? half(pal[v], d) : d;
  });
  EXPECT_EQ(0, std::memcmp(&was, &now, sizeof was)) << "the page is not touched";
  texWas = texNow;
  blitIntoTextureTurned(image.data(), 17, 724, 230, 0, 0, 300, pal.data(), 256, texNow.texels);
  // The 17 source rows become texture columns 230 to 246, and source columns 300 to 555 run down
  // the full texture height.
  expectTextureRect(texWas, texNow, 230, 0, 17, 256, [&](int i, int n, uint16_t d) {
    const uint8_t v = image[i * 724 + 300 + n];
    return v ? half(pal[v], d) : d;
  });
}

TEST_F(Fx2dBlit, MaskTwoToneDoublesRows) {
  const auto mask = makeImage(13, 5);
  drawMaskTwoTone(mask.data(), 10, 20, 13, 5, 0xF800, 0x001F);
  expectPageRect(was, now, 20, 40, 13, 10, [&](int c, int row, uint16_t d) {
    // Each mask row covers two page rows, the even one in the first colour and the odd one in the
    // second. Mask row 4 fills rows 8 and 9 of the rectangle.
    return mask[(row / 2) * 13 + c] ? (row % 2 ? 0x001F : 0xF800) : d;
  });
}

TEST_F(Fx2dBlit, FillRect) {
  // The rectangle ends flush with the right and bottom edges, 250 + 6 = 256 and 7 + 249 = 256, so
  // one column or row too many lands in unexpected pixels or in the guard.
  fillRect(texNow.texels, 250, 7, 6, 249, 256, 0x1234);
  expectTextureRect(texWas, texNow, 250, 7, 6, 249, [](int, int, uint16_t) { return 0x1234; });
  texWas = texNow;
  // A zero or negative width or height must draw nothing.
  fillRect(texNow.texels, 10, 10, 0, 5, 256, 0);
  fillRect(texNow.texels, 10, 10, 5, -1, 256, 0);
  fillRect(texNow.texels, 10, 10, -3, 5, 256, 0);
  EXPECT_EQ(0, std::memcmp(&texWas, &texNow, sizeof texWas));
}

TEST_F(Fx2dBlit, LinesPlotExactlyTheirBresenhamPixels) {
  struct Case {
    int x0, y0, x1, y1;
    std::set<std::pair<int, int>> pixels;
  } cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {10, 10, 13, 7, {{10, 10}, {11, 9}, {12, 8}, {13, 7}}},
      {0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      {319, 239, 316, 239, {{319, 239}, {318, 239}, {317, 239}, {316, 239}}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},  // x-major
      {7, 4, 5, 0, {{7, 4}, {6, 3}, {6, 2}, {5, 1}, {5, 0}}},          // y-major, backwards
  };
  for (const Case& c : cases) {
    // Restores the pattern that `was` still holds, so each case sees only its own line.
    fillPattern(now, 11);
    setColour(0xFFFF);
    drawLine(c.x0, c.y0, c.x1, c.y1);
    std::set<std::pair<int, int>> got;
    for (int y = 0; y < PAGE_HEIGHT; ++y)
      for (int x = 0; x < PAGE_WIDTH; ++x)
        if (now.page.pixels[y * 320 + x] != was.page.pixels[y * 320 + x]) got.insert({x, y});
    EXPECT_EQ(got, c.pixels) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(0, std::memcmp(was.after, now.after, sizeof was.after));
  }
}

TEST_F(Fx2dBlit, LongDiagonalAndBothEndsAlwaysDrawn) {
  setColour(0x07E0);
  for (auto [x0, y0, x1, y1] : {std::array{0, 0, 239, 239}, std::array{300, 10, 20, 200}, std::array{3, 230, 317, 2}}) {
    fillPattern(now, 11);
    drawLine(x0, y0, x1, y1);
    EXPECT_EQ(now.page.pixels[y0 * 320 + x0], 0x07E0);
    EXPECT_EQ(now.page.pixels[y1 * 320 + x1], 0x07E0);
    int drawn = 0;
    for (int k = 0; k < PAGE_PIXELS; ++k) drawn += now.page.pixels[k] != was.page.pixels[k];
    const int ax = x1 > x0 ? x1 - x0 : x0 - x1, ay = y1 > y0 ? y1 - y0 : y0 - y1;
    // One pixel per step along the longer axis, plus the start. From (300, 10) to (20, 200) that
    // is 280 + 1 = 281.
    EXPECT_EQ(drawn, (ax > ay ? ax : ay) + 1);
  }
}

}  // namespace
