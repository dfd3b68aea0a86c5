// Simple stand-in contents of the picture assets: right sizes, plain gradients.
#include "art/art.h"

#include <cstddef>

namespace art {
namespace {

// Keeps the top 5, 6 and 5 bits of channels in 0..255, so rgb(255, 0, 0) gives 0xF800. A larger or
// negative value would spill into the neighbouring field.
uint16_t rgb(int r, int g, int b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

Palette grey() {
  Palette p{};
  for (int i = 0; i < 256; ++i) p.colour[i] = rgb(i, i, i);
  return p;
}

Indexed gradient(int w, int h) {
  Indexed img;
  img.width = w;
  img.height = h;
  img.pixels.resize(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = uint8_t((x + y) & 255);
  // The index is the sum of column and row modulo 256, so equal values run along diagonals: column
  // 250, row 10 holds 4.
  return img;
}

}  // namespace

Palette palette(int slot) {
  Palette p{};
  // The slot changes only the green multiplier, and the mask wraps it: slot 0, index 100 gives 300
  // & 255 = 44.
  for (int i = 0; i < 256; ++i) p.colour[i] = rgb(i, (i * (slot + 3)) & 255, 255 - i);
  return p;
}
Indexed textureIndex(int) { return gradient(256, 256); }
Indexed picture(int) { return gradient(320, 240); }
Indexed panorama() { return gradient(640, 320); }
Indexed tickerImage() { return gradient(2048, 16); }
Palette tickerPalette() { return grey(); }
Indexed logoImage() { return gradient(310, 63); }
Palette logoPalette() { return grey(); }
Indexed captionImage() { return gradient(724, 17); }
Palette captionPalette() { return grey(); }
Palette stripPalette() { return grey(); }
Indexed stripImage() { return gradient(360, 20); }
Indexed thinStripImage() { return gradient(360, 6); }
Indexed bandPicture() { return gradient(320, 26); }
Palette bandPalette() { return grey(); }
Indexed loadingMask() {
  Indexed m = gradient(85, 23);
  // Bit 3 of the diagonal index makes stripes eight pixels wide, holding just 0 and 1.
  for (auto& v : m.pixels) v = (v & 8) ? 1 : 0;
  return m;
}

}  // namespace art
