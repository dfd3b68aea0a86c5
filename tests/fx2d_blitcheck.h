// Shared fixture of the 2D primitive tests: a page and a texture between guard zones, filled with
// a busy pattern, and a check that a primitive wrote exactly its rectangle.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/page.h"
#include "fx2d/drawstate.h"

constexpr int GUARD = 1024;

struct GuardedPage {
  uint16_t before[GUARD];
  Page page;
  uint16_t after[GUARD];
};

struct GuardedTexture {
  uint16_t before[GUARD];
  uint16_t texels[TEXTURE_TEXELS];
  uint16_t after[GUARD];
};

inline uint16_t pattern(uint32_t i) { return static_cast<uint16_t>((i * 2654435761u) >> 13); }

template <class T>
void fillPattern(T& t, uint32_t seed) {
  uint16_t* w = reinterpret_cast<uint16_t*>(&t);
  for (size_t i = 0; i < sizeof(T) / 2; ++i) w[i] = pattern(static_cast<uint32_t>(i) + seed);
}

// Image bytes with every seventh pixel 0 (the transparent index), others 1..255.
inline std::vector<uint8_t> makeImage(int width, int height) {
  std::vector<uint8_t> image(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < image.size(); ++i)
    image[i] = i % 7 == 3 ? 0 : static_cast<uint8_t>(1 + (i * 37 + i / 91) % 255);
  return image;
}

// Palette with a non-zero entry 0, so that keyed blitters visibly skip it.
inline std::vector<uint16_t> makePalette() {
  std::vector<uint16_t> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(0x8421 ^ (i * 0x0F3B));
  return palette;
}

inline uint16_t half(uint16_t s, uint16_t d) { return static_cast<uint16_t>(s | ((d >> 1) & 0x7BEF)); }
inline uint16_t quarter(uint16_t s, uint16_t d) { return static_cast<uint16_t>(s | ((d >> 2) & 0x38E7)); }

// Checks a buffer of rowLength x rows pixels and its guards: pixels of the rectangle (x0, y0, w, h)
// must equal want(x, y, old), all others and both guards must be unchanged.
template <class G, class Want>
void expectRect(const G& was, const G& now, const uint16_t* wasPixels, const uint16_t* nowPixels, int rowLength,
                int rows, int x0, int y0, int w, int h, Want want) {
  EXPECT_EQ(0, std::memcmp(was.before, now.before, sizeof was.before)) << "guard before the buffer written";
  EXPECT_EQ(0, std::memcmp(was.after, now.after, sizeof was.after)) << "guard after the buffer written";
  int bad = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < rowLength; ++x) {
      const uint16_t old = wasPixels[y * rowLength + x], got = nowPixels[y * rowLength + x];
      const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      const uint16_t expected = inside ? want(x - x0, y - y0, old) : old;
      if (got != expected && ++bad <= 5)
        ADD_FAILURE() << (inside ? "inside" : "outside") << " pixel (" << x << ", " << y << "): got " << std::hex << got
                      << " want " << expected;
    }
  }
  EXPECT_EQ(bad, 0);
}

template <class Want>
void expectPageRect(const GuardedPage& was, const GuardedPage& now, int x0, int y0, int w, int h, Want want) {
  expectRect(was, now, was.page.pixels, now.page.pixels, PAGE_WIDTH, PAGE_HEIGHT, x0, y0, w, h, want);
}

template <class Want>
void expectTextureRect(const GuardedTexture& was, const GuardedTexture& now, int x0, int y0, int w, int h, Want want) {
  expectRect(was, now, was.texels, now.texels, 256, 256, x0, y0, w, h, want);
}
