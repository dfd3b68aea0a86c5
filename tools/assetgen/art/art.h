// The picture assets of the bank, made procedurally by the generator.
// Every function is deterministic and returns the asset in its final, unpacked form;
// the bank writer stores palettes big-endian and packs the images that the bank keeps packed.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

struct Palette {
  uint16_t colour[256];  // RGB565
};

struct Indexed {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height palette indices, row after row
};

// Texels of texture 5 (inclusive) painted as the back of part 6's display; the display's
// back faces (slot 6) map onto them.
struct TexelRect {
  int x0, y0, x1, y1;
};
inline constexpr TexelRect kDisplayBack{8, 84, 247, 251};

Palette palette(int slot);    // palette slots 0..13 (slot k colours texture k / picture k / panorama 13)
Indexed textureIndex(int k);  // k = 0..5: 256 x 256 index images of textures 0..5
Indexed picture(int k);       // k = 6..12: 320 x 240 full-screen pictures
Indexed panorama();           // 640 x 320, drawn through palette 13

// Text and ornaments: indexed images with their own palettes; the show turns them into
// brightness images (0..62) through these palettes.
Indexed tickerImage();  // 2048 x 16  -> longStrip
Palette tickerPalette();
Indexed logoImage();  // 310 x 63   -> logoImage (the title)
Palette logoPalette();
Indexed captionImage();  // 724 x 17   -> captionStrip, and painted into texture9
Palette captionPalette();
Palette stripPalette();    // shared by the strip image and the thin strip
Indexed stripImage();      // 360 x 20, seamless at 360
Indexed thinStripImage();  // 360 x 6, seamless at 360
Indexed bandPicture();     // 320 x 26, seamless at 320
Palette bandPalette();
Indexed loadingMask();  // 85 x 23 text mask, 0 = no ink

}  // namespace art
