/*
 * Hashes a page pixel by pixel through picturePixel, so a null page hashes the same as a black
 * one.
 */
#include "platform/picture.h"

uint64_t pictureHash(const uint16_t* page) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int y = 0; y < PICTURE_HEIGHT; ++y) {
    for (int x = 0; x < PICTURE_WIDTH; ++x) {
      const uint16_t p = picturePixel(page, x, y);
      h = (h ^ (p & 0xFF)) * 0x100000001b3ull;
      h = (h ^ (p >> 8)) * 0x100000001b3ull;
    }
  }
  return h;
}
