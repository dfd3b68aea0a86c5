/*
 * Reads a page of 16-bit pixels row by row, either folding it into a 64-bit hash or widening each
 * pixel to three bytes for an RGB PNG. Both go through one pixel reader that gives 0 for a null
 * page, so a missing page hashes and saves like an all-zero one.
 */
#include "platform/frontend/picture.h"

#include <png.h>

#include <cstdio>

namespace {
uint16_t pixelAt(const uint16_t* page, int x, int y) {
  return page ? page[y * PICTURE_WIDTH + x] : 0;
}
}  // namespace

uint64_t pictureHash(const uint16_t* page) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int y = 0; y < PICTURE_HEIGHT; ++y) {
    for (int x = 0; x < PICTURE_WIDTH; ++x) {
      const uint16_t p = pixelAt(page, x, y);
      // Low byte first by arithmetic, so the hash does not depend on the machine's byte order.
      h = (h ^ (p & 0xFF)) * 0x100000001b3ull;
      h = (h ^ (p >> 8)) * 0x100000001b3ull;
    }
  }
  return h;
}

bool writePicturePng(const char* path, const uint16_t* page) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, f);
    png_set_IHDR(png, info, PICTURE_WIDTH, PICTURE_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    uint8_t row[PICTURE_WIDTH * 3];
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
      for (int x = 0; x < PICTURE_WIDTH; ++x) widenPixel(pixelAt(page, x, y), row + 3 * x);
      png_write_row(png, row);
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // fclose stands first so that the file is closed after a failure too; its own flush error also
  // makes the result false.
  return std::fclose(f) == 0 && ok;
}
