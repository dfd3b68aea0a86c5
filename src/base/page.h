// The off-screen frame and the pages drawn into: 320x240 RGB565, row after row.
#pragma once

#include <cstdint>

#include "base/armlayout.h"

constexpr int PAGE_WIDTH = 320;
constexpr int PAGE_HEIGHT = 240;
constexpr int PAGE_PIXELS = PAGE_WIDTH * PAGE_HEIGHT;  // pixel (x, y) is word y * 320 + x
constexpr int PAGE_BYTES = PAGE_PIXELS * 2;            // 153,600
static_assert(ASM_PAGE_WIDTH == PAGE_WIDTH && ASM_PAGE_LAST_ROW == PAGE_HEIGHT - 1 &&
              ASM_PAGE_STRIDE == PAGE_WIDTH * sizeof(uint16_t));

struct Page {
  uint16_t pixels[PAGE_PIXELS];
};

// A full-screen picture (of the bank, or as the display shows it) is one page's size.
constexpr int PICTURE_WIDTH = PAGE_WIDTH;
constexpr int PICTURE_HEIGHT = PAGE_HEIGHT;

// True when (x, y) is a pixel of the page.
inline bool onPage(int64_t x, int64_t y) { return x >= 0 && x < PAGE_WIDTH && y >= 0 && y < PAGE_HEIGHT; }
// The same for 32-bit coordinates, in two unsigned compares (a negative value wraps to a large one).
inline bool onPage(int32_t x, int32_t y) {
  return static_cast<uint32_t>(x) < PAGE_WIDTH && static_cast<uint32_t>(y) < PAGE_HEIGHT;
}
