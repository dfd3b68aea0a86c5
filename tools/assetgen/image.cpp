/*
 * Draws into a plain RGB buffer and saves it through libpng. The constructor fills the background,
 * set clips and stores single pixels, line goes through set, and writePng hands the rows over from
 * top to bottom.
 */
#include "image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

Image::Image(int w, int h, uint32_t background) : width(w), height(h), rgb(size_t(w) * size_t(h) * 3) {
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = uint8_t(background >> 16);
    rgb[i + 1] = uint8_t(background >> 8);
    rgb[i + 2] = uint8_t(background);
  }
}

void Image::set(int x, int y, uint32_t colour) {
  // Clipping here lets line run partly or wholly outside the image.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
  rgb[i] = uint8_t(colour >> 16);
  rgb[i + 1] = uint8_t(colour >> 8);
  rgb[i + 2] = uint8_t(colour);
}

// Integer Bresenham for all directions: dy is kept negative, and err decides whether x, y or both
// advance. From (0,0) to (3,1) it sets (0,0), (1,0), (2,1) and (3,1).
void Image::line(int x0, int y0, int x1, int y1, uint32_t colour) {
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  for (int guard = 0; guard < 100000; ++guard) {
    set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

uint32_t fromRgb565(uint16_t c) {
  uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // Scaling by 255/31 and 255/63 maps full intensity to 255 exactly; a red of 16 becomes 131.
  return (r * 255 / 31) << 16 | (g * 255 / 63) << 8 | (b * 255 / 31);
}

bool writePng(const std::string& path, const Image& image) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this must be set up before the calls that
  // write.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.rgb.data() + size_t(y) * size_t(image.width) * 3));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may only reach the disk on closing, so that result counts too.
  return std::fclose(f) == 0;
}
