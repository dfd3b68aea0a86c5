// Text masks and rectangle fills.
#include <cstddef>

#include "fx2d/blit.h"
#include "fx2d/drawstate.h"

void drawMaskTwoTone(const uint8_t* mask, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t upper,
                     uint16_t lower) {
  // x and y count cells two pixels apart: x = 10, y = 5 starts at column 20, row 10. Each mask
  // byte then covers one column and two rows. The clip rectangle is not consulted, so the mask
  // must fit the page.
  uint16_t* d = drawState.targetPage->pixels + static_cast<ptrdiff_t>(2 * y) * PAGE_WIDTH + 2 * x;
  const uint8_t* m = mask;
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      if (m[c]) {
        d[c] = upper;
        d[c + PAGE_WIDTH] = lower;
      }
    }
    d += 2 * PAGE_WIDTH;
    m += width;
  }
}

void fillRect(uint16_t* buffer, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowLength,
              uint16_t colour) {
  // An empty or negative size draws nothing; any other rectangle must lie inside the buffer.
  if (width <= 0 || height <= 0) return;
  uint16_t* d = buffer + static_cast<ptrdiff_t>(y) * rowLength + x;
  for (int32_t n = 0; n < height; ++n) {
    for (int32_t i = 0; i < width; ++i) d[i] = colour;
    d += rowLength;
  }
}
