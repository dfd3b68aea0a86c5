// Indexed images drawn into targetPage through a 256-entry palette.
#include "fx2d/blit.h"

#include <cstddef>

#include "fx2d/drawstate.h"

void blitPageIndexed(const uint8_t* image, const uint16_t* palette) {
  uint16_t* d = drawState.targetPage->pixels;
  const uint8_t* const end = image + PAGE_PIXELS;
  for (const uint8_t* s = image; s != end; s += 4, d += 4) {
    const uint16_t p0 = palette[s[0]], p1 = palette[s[1]], p2 = palette[s[2]], p3 = palette[s[3]];
    d[0] = p0;
    d[1] = p1;
    d[2] = p2;
    d[3] = p3;
  }
}

void blitPageIndexedOr(const uint8_t* image, const uint16_t* palette) {
  uint16_t* d = drawState.targetPage->pixels;
  for (int k = 0; k < PAGE_PIXELS; k += 4) {
    d[k] |= palette[image[k]];
    d[k + 1] |= palette[image[k + 1]];
    d[k + 2] |= palette[image[k + 2]];
    d[k + 3] |= palette[image[k + 3]];
  }
}

void blitViewOr(const uint8_t* image, uint16_t stride, uint16_t sx, uint16_t sy, const uint16_t* palette) {
  uint16_t* d = drawState.targetPage->pixels;
  const uint8_t* s = image + static_cast<size_t>(sy) * stride + sx;
  for (int y = 0; y < PAGE_HEIGHT; ++y) {
    for (int x = 0; x < PAGE_WIDTH; ++x) d[x] |= palette[s[x]];
    d += PAGE_WIDTH;
    s += stride;
  }
}

void blitBandBlend(const uint8_t* image, uint16_t stride, uint16_t rows, uint16_t dx, uint16_t dy, uint16_t sx,
                   uint16_t sy, const uint16_t* palette) {
  uint16_t* d = drawState.targetPage->pixels + static_cast<size_t>(dy) * PAGE_WIDTH + dx;
  const uint8_t* s = image + static_cast<size_t>(sy) * stride + sx;
  for (int n = 0; n < rows; ++n) {
    for (int x = 0; x < PAGE_WIDTH; ++x) {
      const uint8_t v = s[x];
      d[x] = blendHalfKeyed(v, palette[v], d[x]);
    }
    d += PAGE_WIDTH;
    s += stride;
  }
}

// Turned blits walk the page row by row; page column i reads source row a + i, so the source
// pointer of each page row starts one column of the source further on.
void blitTurnedBlend(const uint8_t* image, uint16_t width, uint16_t stride, uint16_t dx, uint16_t dy, uint16_t a,
                     uint16_t b, const uint16_t* palette) {
  uint16_t* d = drawState.targetPage->pixels + static_cast<size_t>(dy) * PAGE_WIDTH + dx;
  const uint8_t* s = image + static_cast<size_t>(a) * stride + b;
  for (int n = 0; n < PAGE_HEIGHT; ++n) {
    const uint8_t* col = s;
    for (int i = 0; i < width; ++i) {
      const uint8_t v = *col;
      d[i] = blendHalfKeyed(v, palette[v], d[i]);
      col += stride;
    }
    d += PAGE_WIDTH;
    ++s;
  }
}

void blitTurnedBlendReversed(const uint8_t* image, uint16_t width, uint16_t stride, uint16_t dx, uint16_t dy,
                             uint16_t a, uint16_t b, const uint16_t* palette) {
  uint16_t* d = drawState.targetPage->pixels + static_cast<size_t>(dy) * PAGE_WIDTH + dx;
  const uint8_t* s = image + (static_cast<ptrdiff_t>(a) + 1) * stride + b;
  for (int n = 0; n < PAGE_HEIGHT; ++n) {
    const uint8_t* col = s;
    for (int i = 0; i < width; ++i) {
      const uint8_t v = *col;
      d[i] = blendHalfKeyed(v, palette[v], d[i]);
      col += stride;
    }
    d += PAGE_WIDTH;
    --s;
  }
}

void blitSpriteBlend(const uint8_t* image, const uint16_t* palette, int32_t dx, int32_t dy, int32_t width,
                     int32_t height) {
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
