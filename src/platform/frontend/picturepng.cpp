#include "platform/frontend/picture.h"

#include <png.h>

#include <cstdio>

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
      for (int x = 0; x < PICTURE_WIDTH; ++x) widenPixel(picturePixel(page, x, y), row + 3 * x);
      png_write_row(png, row);
    }
    png_write_end(png, info);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return std::fclose(f) == 0 && ok;
}
