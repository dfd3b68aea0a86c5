// RGB images for the previews: drawing into them and writing them as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row after row
  Image(int w, int h, uint32_t background = 0x101018);
  void set(int x, int y, uint32_t colour);  // 0xRRGGBB; ignored outside the image
  void line(int x0, int y0, int x1, int y1, uint32_t colour);
};

uint32_t fromRgb565(uint16_t c);

// Writes a PNG; false on an I/O error.
bool writePng(const std::string& path, const Image& image);
