// Indexed images drawn into targetPage through a 256-entry palette.
#include "fx2d/blit.h"
#include "base/pixelwork.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "fx2d/bandrows.h"
#include "fx2d/drawstate.h"
#include "fx2d/indexpixels.h"
#include "fx2d/turnedwalk.h"

namespace {

static_assert(std::endian::native == std::endian::little, "pixel pairs are stored low pixel first");

// A full 256-entry palette widened to 32-bit entries, so that a look-up is one load with the
// index scaled in it; one buffer for every blit (the show draws on one thread).
const uint32_t* widen(const uint16_t* palette) {
  static uint32_t wide[256];
  for (int i = 0; i < 256; ++i) wide[i] = palette[i];
  return wide;
}

// Pixels d[0] and d[1] as one 32-bit word; d is an even pixel of a page, so the word is aligned.
inline uint32_t loadPair(const uint16_t* d) {
  uint32_t w;
  std::memcpy(&w, __builtin_assume_aligned(d, 4), 4);
  return w;
}
inline void storePair(uint16_t* d, uint32_t w) { std::memcpy(__builtin_assume_aligned(d, 4), &w, 4); }

}  // namespace

void indexPixels(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* c) {
  for (int32_t k = 0; k < n; k += 8) {
    // Eight pixels as four words, stored together (a multiple store on the console).
    const uint32_t w[4] = {c[s[k]] | c[s[k + 1]] << 16, c[s[k + 2]] | c[s[k + 3]] << 16,
                           c[s[k + 4]] | c[s[k + 5]] << 16, c[s[k + 6]] | c[s[k + 7]] << 16};
    std::memcpy(__builtin_assume_aligned(d + k, 4), w, sizeof w);
  }
}

void blitPageIndexed(const uint8_t* image, const uint16_t* palette) {
  if (skipPixels) return;
  indexPixelsFast(image, drawState.targetPage->pixels, PAGE_PIXELS, widen(palette));
}

void indexOrPixels(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* c) {
  for (int32_t k = 0; k < n; k += 8) {
    storePair(d + k, loadPair(d + k) | c[s[k]] | c[s[k + 1]] << 16);
    storePair(d + k + 2, loadPair(d + k + 2) | c[s[k + 2]] | c[s[k + 3]] << 16);
    storePair(d + k + 4, loadPair(d + k + 4) | c[s[k + 4]] | c[s[k + 5]] << 16);
    storePair(d + k + 6, loadPair(d + k + 6) | c[s[k + 6]] | c[s[k + 7]] << 16);
  }
}

void blitPageIndexedOr(const uint8_t* image, const uint16_t* palette) {
  if (skipPixels) return;
  indexOrPixelsFast(image, drawState.targetPage->pixels, PAGE_PIXELS, widen(palette));
}

void blitViewOr(const uint8_t* image, uint16_t stride, uint16_t sx, uint16_t sy, const uint16_t* palette) {
  if (skipPixels) return;
  const uint32_t* c = widen(palette);
  uint16_t* d = drawState.targetPage->pixels;
  const uint8_t* s = image + static_cast<size_t>(sy) * stride + sx;
  for (int y = 0; y < PAGE_HEIGHT; ++y) {
    indexOrPixelsFast(s, d, PAGE_WIDTH, c);
    d += PAGE_WIDTH;
    s += stride;
  }
}

void blendBandRows(uint16_t* d, const uint8_t* s, int32_t stride, int32_t rows, const uint16_t* palette) {
  for (int n = 0; n < rows; ++n) {
    for (int x = 0; x < PAGE_WIDTH; ++x) {
      const uint8_t v = s[x];  // blendHalfKeyed: index 0 leaves the pixel
      if (v != 0) d[x] = static_cast<uint16_t>(palette[v] | ((d[x] >> 1) & HALF_MASK));
    }
    d += PAGE_WIDTH;
    s += stride;
  }
}

void blitBandBlend(const uint8_t* image, uint16_t stride, uint16_t rows, uint16_t dx, uint16_t dy, uint16_t sx,
                   uint16_t sy, const uint16_t* palette) {
  if (skipPixels) return;
  // Not widened: the caption ramps given here hold only the 64 entries their strips use.
  uint16_t* d = drawState.targetPage->pixels + static_cast<size_t>(dy) * PAGE_WIDTH + dx;
  const uint8_t* s = image + static_cast<size_t>(sy) * stride + sx;
  blendBandRowsFast(d, s, stride, rows, palette);
}

void blitTurnedBlend(const uint8_t* image, uint16_t width, uint16_t stride, uint16_t dx, uint16_t dy, uint16_t a,
                     uint16_t b, const uint16_t* palette) {
  if (skipPixels) return;
  uint16_t* d = drawState.targetPage->pixels + static_cast<size_t>(dy) * PAGE_WIDTH + dx;
  const uint8_t* s = image + static_cast<size_t>(a) * stride + b;
  walkTurned<PAGE_WIDTH, 1>(d, s, width, stride, PAGE_HEIGHT, HalfKeyedRule{palette});
}

void blitTurnedBlendReversed(const uint8_t* image, uint16_t width, uint16_t stride, uint16_t dx, uint16_t dy,
                             uint16_t a, uint16_t b, const uint16_t* palette) {
  if (skipPixels) return;
  uint16_t* d = drawState.targetPage->pixels + static_cast<size_t>(dy) * PAGE_WIDTH + dx;
  const uint8_t* s = image + (static_cast<ptrdiff_t>(a) + 1) * stride + b;
  walkTurned<PAGE_WIDTH, -1>(d, s, width, stride, PAGE_HEIGHT, HalfKeyedRule{palette});
}

void blitSpriteBlend(const uint8_t* image, const uint16_t* palette, int32_t dx, int32_t dy, int32_t width,
                     int32_t height) {
  if (skipPixels) return;
  uint16_t* d = drawState.targetPage->pixels + static_cast<ptrdiff_t>(dy) * PAGE_WIDTH + dx;
  const uint8_t* s = image;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t v = s[x];
      d[x] = blendHalfKeyed(v, palette[v], d[x]);
    }
    d += PAGE_WIDTH;
    s += width;
  }
}
