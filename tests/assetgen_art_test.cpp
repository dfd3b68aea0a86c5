// The generator's pictures: what the show's blend rules and scrollers need of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "art/art.h"

namespace {

int brightness(uint16_t c) { return (((c >> 5) & 63) + ((c >> 11) & 31) + (c & 31)) / 2; }

int at(const art::Indexed& img, const art::Palette& pal, int x, int y) {
  return brightness(pal.colour[img.pixels[size_t(y) * size_t(img.width) + size_t(x)]]);
}

// Mean brightness step between two columns, over all rows.
double columnStep(const art::Indexed& img, const art::Palette& pal, int a, int b) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y) sum += std::abs(at(img, pal, b, y) - at(img, pal, a, y));
  return sum / img.height;
}

// A seamless image steps no more from its last column to its first than between any two
// neighbouring columns inside it.
void expectSeamless(const art::Indexed& img, const art::Palette& pal, const char* name) {
  double largest = 0;
  for (int x = 0; x + 1 < img.width; ++x) largest = std::max(largest, columnStep(img, pal, x, x + 1));
  EXPECT_LE(columnStep(img, pal, img.width - 1, 0), largest * 1.05) << name;
}

art::Indexed transposed(const art::Indexed& img) {
  art::Indexed t;
  t.width = img.height;
  t.height = img.width;
  t.pixels.resize(img.pixels.size());
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      t.pixels[size_t(x) * size_t(t.width) + size_t(y)] = img.pixels[size_t(y) * size_t(img.width) + size_t(x)];
  return t;
}

TEST(ArtAssets, ScrolledAndTiledImagesAreSeamless) {
  struct Case {
    const char* name;
    art::Indexed img;
    art::Palette pal;
  };
  const Case cases[] = {
      {"strip", art::stripImage(), art::stripPalette()},
      {"thin strip", art::thinStripImage(), art::stripPalette()},
      {"band", art::bandPicture(), art::bandPalette()},
      {"texture 0 across", art::textureIndex(0), art::palette(0)},
      {"texture 0 down", transposed(art::textureIndex(0)), art::palette(0)},
      {"texture 1 across", art::textureIndex(1), art::palette(1)},
      {"texture 1 down", transposed(art::textureIndex(1)), art::palette(1)},
  };
  for (const Case& c : cases) expectSeamless(c.img, c.pal, c.name);
}

TEST(ArtAssets, OverlaysAreBlackWhereTheyHaveNoLight) {
  // The OR blitters OR palette[0] too: it must be black, and most of each overlay must use it.
  struct Case {
    int slot;
    art::Indexed img;
  };
  const Case cases[] = {{6, art::picture(6)}, {13, art::panorama()}};
  for (const Case& c : cases) {
    art::Palette pal = art::palette(c.slot);
    EXPECT_EQ(pal.colour[0], 0) << c.slot;
    size_t dark = 0;
    for (uint8_t v : c.img.pixels) dark += brightness(pal.colour[v]) <= 2;
    EXPECT_GT(dark * 3, c.img.pixels.size()) << c.slot;  // over a third stays black
  }
}

TEST(ArtAssets, BackgroundsDrawnBrightenedKeepTheirColour) {
  // These pictures are drawn brightened half-way or more towards white, which leaves only their
  // chroma (the spread between a pixel's strongest and weakest channel) to tell colours apart:
  // greyish or pastel pictures come out washed out on screen.
  for (int k : {7, 8, 11, 12}) {
    art::Indexed img = art::picture(k);
    art::Palette pal = art::palette(k);
    double sum = 0;
    for (uint8_t v : img.pixels) {
      uint16_t c = pal.colour[v];
      double r = ((c >> 11) & 31) / 31.0, g = ((c >> 5) & 63) / 63.0, b = (c & 31) / 31.0;
      sum += std::max({r, g, b}) - std::min({r, g, b});
    }
    EXPECT_GT(sum / double(img.pixels.size()), 0.4) << "picture " << k;
  }
}

TEST(ArtAssets, TextImagesAreTransparentAroundReadableInk) {
  // Brightness 0 is transparent in the text blitters; the ink must reach the top of the ramp
  // and stay clear of the image's edges.
  struct Case {
    const char* name;
    art::Indexed img;
    art::Palette pal;
  };
  const Case cases[] = {
      {"logo", art::logoImage(), art::logoPalette()},
      {"caption", art::captionImage(), art::captionPalette()},
      {"ticker", art::tickerImage(), art::tickerPalette()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(brightness(c.pal.colour[0]), 0) << c.name;
    int top = 0;
    for (int y = 0; y < c.img.height; ++y)
      for (int x = 0; x < c.img.width; ++x) top = std::max(top, at(c.img, c.pal, x, y));
    EXPECT_GE(top, 50) << c.name;
    for (int y = 0; y < c.img.height; ++y) {
      EXPECT_EQ(at(c.img, c.pal, 0, y), 0) << c.name;
      EXPECT_EQ(at(c.img, c.pal, c.img.width - 1, y), 0) << c.name;
    }
  }
}

TEST(ArtAssets, StripReadsTheSameTurned) {
  // The turned scrollers draw the strip transposed, its rows becoming screen columns: that
  // mirrors whatever is not symmetric about the strip's middle row. Its ink is.
  art::Indexed img = art::stripImage();
  art::Palette pal = art::stripPalette();
  int ink = 0, unmatched = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      int m = img.height - 1 - y;  // the mirror row, within a row either way
      bool here = at(img, pal, x, y) >= 8;
      bool mirrored = false;
      for (int r = std::max(0, m - 1); r <= std::min(img.height - 1, m + 1); ++r) mirrored |= at(img, pal, x, r) >= 8;
      ink += here;
      unmatched += here && !mirrored;
    }
  ASSERT_GT(ink, 0);
  EXPECT_LT(unmatched * 50, ink) << "more than 2 % of the strip's ink has no mirror image";
}

TEST(ArtAssets, ClosingTickerEndsOnOneWholeCentredPhrase) {
  // Part 10's ticker shows 320 columns of the caption and stops with its window at column 405:
  // that last window holds ink only of its own phrase, with as much clear on either side.
  art::Indexed img = art::captionImage();
  art::Palette pal = art::captionPalette();
  const int first = 405, last = 723;  // the window's columns inside the caption
  int left = -1, right = -1;
  for (int x = first; x <= last; ++x)
    for (int y = 0; y < img.height; ++y)
      if (at(img, pal, x, y) > 0) {
        if (left < 0) left = x;
        right = x;
      }
  ASSERT_GE(left, 0);
  EXPECT_GE(left - first, 40) << "words from before the phrase reach into the last window";
  EXPECT_LE(std::abs((left - first) - (last - right)), 2) << "the phrase is not centred";
}

TEST(ArtAssets, LoadingMaskHoldsTheWordInsideItsFrame) {
  art::Indexed m = art::loadingMask();
  ASSERT_EQ(m.pixels.size(), 85u * 23u);
  size_t ink = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 85; ++x) {
      uint8_t v = m.pixels[size_t(y) * 85 + size_t(x)];
      EXPECT_LE(v, 1);
      ink += v;
      if (x == 0 || x == 84 || y == 0 || y == 22) {
        EXPECT_EQ(v, 0) << x << "," << y;
      }
    }
  EXPECT_GT(ink, 200u);
}

}  // namespace
