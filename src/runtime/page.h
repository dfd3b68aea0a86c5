// The off-screen frame and the pages drawn into: 320x240 RGB565, row after row.
#pragma once

#include <cstdint>

constexpr int PAGE_WIDTH = 320;
constexpr int PAGE_HEIGHT = 240;
constexpr int PAGE_PIXELS = PAGE_WIDTH * PAGE_HEIGHT;  // pixel (x, y) is word y * 320 + x
constexpr int PAGE_BYTES = PAGE_PIXELS * 2;            // 153,600

struct Page {
  uint16_t pixels[PAGE_PIXELS];
};
