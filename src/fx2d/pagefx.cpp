#include "fx2d/pagefx.h"
#include "base/pixelwork.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "fx2d/blit.h"
#include "fx2d/drawstate.h"

namespace {

constexpr int BAND_PIXELS = 30 * PAGE_WIDTH;  // eight bands of 30 rows

// The walk of the half-size copies: from pixel offset 2 * sx + 640 * sy of the page, every step-th
// pixel of every second row, into width x height pixels at d, rows rowLength apart; rule(p) is
// what a sampled pixel p becomes.
template <class Rule>
inline void walkHalf(const Page* page, int32_t sx, int32_t sy, int32_t step, uint16_t* d, int32_t rowLength,
                     int32_t width, int32_t height, Rule rule) {
  const uint16_t* s = page->pixels + 2 * static_cast<ptrdiff_t>(sx) + 2 * static_cast<ptrdiff_t>(PAGE_WIDTH) * sy;
  for (int32_t n = 0; n < height; ++n) {
    const uint16_t* p = s;
    for (int32_t x = 0; x < width; ++x) {
      d[x] = rule(*p);
      p += step;
    }
    s += 2 * PAGE_WIDTH;
    d += rowLength;
  }
}

// copyHalfTinted's colour for each value of a pixel's green and blue (its low 11 bits), widened to
// 32 bits so that a look-up is one load with the index scaled in it.
constexpr auto TINTED = [] {
  std::array<uint32_t, 2048> t{};
  for (uint32_t i = 0; i < 2048; ++i) t[i] = static_cast<uint16_t>(((i & 31) + (i >> 5)) / 4 * 0x0841 + 0x3125);
  return t;
}();

}  // namespace

void copyHalfNoBlue(const Page* page, int32_t sx, int32_t sy, int32_t step, uint16_t* buffer, int32_t dx, int32_t dy,
                    int32_t width, int32_t height, int32_t rowLength) {
  if (skipPixels) return;
  walkHalf(page, sx, sy, step, buffer + static_cast<ptrdiff_t>(dy) * rowLength + dx, rowLength, width, height,
           [](uint16_t p) { return static_cast<uint16_t>(p & 0xFFC0); });
}

void copyHalfTinted(const Page* page, int32_t sx, int32_t sy, int32_t step, uint16_t* buffer, int32_t dx, int32_t dy,
                    int32_t width, int32_t height, int32_t rowLength) {
  if (skipPixels) return;
  walkHalf(page, sx, sy, step, buffer + static_cast<ptrdiff_t>(dy) * rowLength + dx, rowLength, width, height,
           [](uint16_t p) { return static_cast<uint16_t>(TINTED[p & 0x7FF]); });
}

void copyHalfAddEight(Page* page, int32_t sx, int32_t sy, int32_t step, int32_t dx, int32_t dy, int32_t width,
                      int32_t height) {
  if (skipPixels) return;
  walkHalf(page, sx, sy, step, page->pixels + static_cast<ptrdiff_t>(dy) * PAGE_WIDTH + dx, PAGE_WIDTH, width, height,
           [](uint16_t p) { return static_cast<uint16_t>(p + 8); });
}

void enlargeQuad(int32_t x, int32_t y, const uint16_t* image) {
  if (skipPixels) return;
  uint16_t* d = drawState.targetPage->pixels;
  const uint16_t* s = image + static_cast<ptrdiff_t>(y) * PAGE_WIDTH + x;
  for (int row = 0; row < 140; ++row) {
    for (int i = 0; i < 80; ++i) {
      const uint16_t v = s[i];
      d[4 * i] = v;
      d[4 * i + 1] = v;
      d[4 * i + 2] = v;
      d[4 * i + 3] = v;
    }
    d += PAGE_WIDTH;
    s += PAGE_WIDTH;
  }
}

void stretchEcho(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t rows) {
  if (skipPixels) return;
  uint16_t* const pixels = drawState.targetPage->pixels;
  const uint16_t* s = pixels + static_cast<ptrdiff_t>(sy) * PAGE_WIDTH + sx;
  uint16_t* d = pixels + static_cast<ptrdiff_t>(dy) * PAGE_WIDTH + dx;
  for (int32_t r = 0; r < rows; ++r) {
    for (int i = 0; i < 160; ++i) {
      const uint16_t v = blendQuarter(s[i], d[2 * i]);
      d[2 * i] = v;
      d[2 * i + 1] = v;
    }
    s += PAGE_WIDTH;
    d += PAGE_WIDTH;
  }
}

void wipeBands(const uint16_t* image, int32_t k) {
  if (skipPixels) return;
  if (k >= BAND_PIXELS) return;
  if (k < 0) k = 0;  // a band never grows past its own 30 rows
  uint16_t* const pixels = drawState.targetPage->pixels;
  const size_t bytes = static_cast<size_t>(BAND_PIXELS - k) * sizeof(uint16_t);
  for (int band = 0; band < 8; ++band) std::memcpy(pixels + band * BAND_PIXELS, image + band * BAND_PIXELS, bytes);
}
