// The displayed picture as the PC and web boards capture it: rows 0..239 of a display page, 320 RGB565
// pixels each, 640 bytes per row. A null page is a black picture.
#pragma once

#include <cstdint>

#include "base/page.h"

// The pixel at (x, y); black when there is no page.
inline uint16_t picturePixel(const uint16_t* page, int x, int y) { return page ? page[y * PICTURE_WIDTH + x] : 0; }

// FNV-1a 64 over the 320x240 RGB565 words, each little-endian.
uint64_t pictureHash(const uint16_t* page);

// RGB565 widened to 8 bits a channel by bit replication: exact and reversible.
inline void widenPixel(uint16_t p, uint8_t rgb[3]) {
  const unsigned r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
  rgb[0] = static_cast<uint8_t>(r << 3 | r >> 2);
  rgb[1] = static_cast<uint8_t>(g << 2 | g >> 4);
  rgb[2] = static_cast<uint8_t>(b << 3 | b >> 2);
}
