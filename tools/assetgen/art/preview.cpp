/*
 * Turns indexed pictures and their palettes into RGB565 images and writes those as PNG files. An
 * image takes one of two routes: a direct palette lookup, optionally with a shaded palette, or a
 * reduction to brightness that picks a colour from a 64-step ramp and blends it over a background.
 * The last blocks of the writer compose several assets into whole 320 x 240 screens, where the
 * drawing order decides what covers what. Files with the same name are overwritten, and a file
 * that cannot be opened ends the run with an exception, leaving the earlier ones in place.
 */
#include "art/preview.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "art/art.h"

namespace art {
namespace {

// The show's colour arithmetic, repeated here so that previews match the screen.
uint16_t shade(uint16_t c, int level) {
  int ch[3] = {(c >> 11) & 31, (c >> 5) & 63, c & 31};
  const int max[3] = {31, 63, 31};
  for (int i = 0; i < 3; ++i) {
    // Channels are widened by 256 so that the integer steps keep some precision. Levels 0 to 32
    // scale from black to the unchanged colour: 31 at level 16 gives 16 * 248 / 256 = 15.
    int v = ch[i] * 256;
    if (level <= 32) {
      int s = level * (v / 32);
      ch[i] = (s < v ? s : v) / 256;
    } else {
      // Level 33 also leaves the colour unchanged, and higher levels move towards white without
      // reaching it: at level 63 a red of 0 becomes 30 * 248 / 256 = 29, not 31.
      int j = level - 33;
      int s = v + j * ((max[i] * 256 - v) / 32);
      ch[i] = s / 256 > max[i] ? max[i] : s / 256;
    }
  }
  return uint16_t(ch[0] << 11 | ch[1] << 5 | ch[2]);
}

// A level above 63 reads the next palette's table, as the show's contiguous tables do.
Palette shadedPalette(int slot, int level) {
  // Picture7 at level 66 therefore shows palette 8 at level 2, and picture8 at level 64 comes out
  // black. Slot 13 has no successor, so its level is passed on as it is and the cap in shade()
  // limits the result.
  if (level > 63 && slot < 13) {
    slot += 1;
    level -= 64;
  }
  Palette src = palette(slot), out{};
  for (int i = 0; i < 256; ++i) out.colour[i] = shade(src.colour[i], level);
  return out;
}

// Interpolates each channel in 1/64 steps. Entry 0 equals the start colour, but entry 63 stops one
// step short of the end: red from 1 to 31 finishes at (64 + 63 * 30) >> 6 = 30.
void ramp(uint16_t from, uint16_t to, uint16_t out[64]) {
  int f[3] = {(from >> 11) & 31, (from >> 5) & 63, from & 31};
  int t[3] = {(to >> 11) & 31, (to >> 5) & 63, to & 31};
  int acc[3] = {f[0] * 64, f[1] * 64, f[2] * 64};
  for (int k = 0; k < 64; ++k) {
    out[k] = uint16_t((acc[0] >> 6) << 11 | (acc[1] >> 6) << 5 | (acc[2] >> 6));
    for (int i = 0; i < 3; ++i) acc[i] += t[i] - f[i];
  }
}

// White gives (63 + 31 + 31) / 2 = 62, so the result always fits a 64-entry ramp. A channel sum of
// 1 rounds down to 0 and so counts as transparent.
int brightness(uint16_t c) { return (((c >> 5) & 63) + ((c >> 11) & 31) + (c & 31)) / 2; }

// The mask drops the bits that the shift carries from one channel into the next, so white halves
// to 15, 31, 15. Combining with OR instead of adding means no channel can overflow into its
// neighbour.
uint16_t halfBlend(uint16_t s, uint16_t d) { return uint16_t(s | ((d >> 1) & 0x7BEF)); }

// Pixels are stored row by row without padding, so a pixel's position is y * width + x; code that
// indexes px directly relies on this.
struct Rgb565Image {
  int width, height;
  std::vector<uint16_t> px;
  Rgb565Image(int w, int h, uint16_t fill) : width(w), height(h), px(size_t(w) * size_t(h), fill) {}
};

// Enlarges by repeating pixels, so scale must be at least 1. Rows are converted and handed to
// libpng one at a time, after the header and before png_write_end, so a single row buffer is
// enough.
void writePng(const std::string& path, const Rgb565Image& img, int scale = 1) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  int w = img.width * scale, h = img.height * scale;
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint16_t c = img.px[size_t(y / scale) * size_t(img.width) + size_t(x / scale)];
      int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
      // The top bits are repeated in the low ones so that the full range is reached: 31 becomes
      // 255 rather than 248, and 16 becomes 132.
      row[size_t(x) * 3] = png_byte(r << 3 | r >> 2);
      row[size_t(x) * 3 + 1] = png_byte(g << 2 | g >> 4);
      row[size_t(x) * 3 + 2] = png_byte(b << 3 | b >> 2);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Input and output positions match one to one, so the pixel count of img must not exceed its width
// times height.
Rgb565Image through(const Indexed& img, const Palette& pal) {
  Rgb565Image out(img.width, img.height, 0);
  for (size_t i = 0; i < img.pixels.size(); ++i) out.px[i] = pal.colour[img.pixels[i]];
  return out;
}

// The offsets are in 565 units, so green counts in steps of 1/63 and the others in steps of 1/31.
// Clamping comes before packing, because a negative or oversized channel would corrupt its
// neighbours; the swap is harmless afterwards since red and blue share a range.
void tint(Rgb565Image& img, int dr, int dg, int db, bool swap) {
  for (uint16_t& c : img.px) {
    int r = ((c >> 11) & 31) + dr, g = ((c >> 5) & 63) + dg, b = (c & 31) + db;
    r = r < 0 ? 0 : (r > 31 ? 31 : r);
    g = g < 0 ? 0 : (g > 63 ? 63 : g);
    b = b < 0 ? 0 : (b > 31 ? 31 : b);
    if (swap) std::swap(r, b);
    c = uint16_t(r << 11 | g << 5 | b);
  }
}

// A brightness image (as the show keeps it) drawn through a ramp with the half-background
// blend over a background colour; value 0 is transparent.
Rgb565Image brightnessThroughRamp(const Indexed& img, const Palette& pal, uint16_t from, uint16_t to,
                                  uint16_t background) {
  uint16_t r[64];
  ramp(from, to, r);
  Rgb565Image out(img.width, img.height, background);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    int v = brightness(pal.colour[img.pixels[i]]);
    // The test is on brightness, not on the palette index, so an index whose colour is nearly
    // black also leaves the background at full strength.
    if (v) out.px[i] = halfBlend(r[v], background);
  }
  return out;
}

// The slot selects both the image and the palette; 13 stands for the panorama, which comes from
// its own function.
struct PictureUse {
  const char* name;
  int slot;
  std::vector<int> levels;
};

}  // namespace

void writeArtPreviews(const std::string& dir) {
  const std::string d = dir + "/";
  // Pictures and the panorama at the low, typical and high levels at which the show draws them.
  // picture6 and the panorama are OR overlays: over black they look as these files show.
  const PictureUse uses[] = {
      {"picture6", 6, {6, 7, 10, 19, 23}}, {"picture7", 7, {44, 54, 66}},   {"picture8", 8, {41, 52, 64}},
      {"picture9", 9, {10, 15, 18}},       {"picture10", 10, {22, 34, 46}}, {"picture11", 11, {40, 51, 63}},
      {"picture12", 12, {37, 49, 61}},     {"panorama", 13, {1, 8, 13}},
  };
  for (const PictureUse& u : uses) {
    Indexed img = u.slot == 13 ? panorama() : picture(u.slot);
    for (int level : u.levels) {
      writePng(d + u.name + "_level" + std::to_string(level) + ".png", through(img, shadedPalette(u.slot, level)));
    }
    writePng(d + u.name + "_palette.png", through(img, palette(u.slot)));
  }

  // Textures as their parts show them, tinted copies included.
  for (int k = 0; k < 6; ++k)
    writePng(d + "texture" + std::to_string(k) + ".png", through(textureIndex(k), palette(k)));
  {
    Rgb565Image t0 = through(textureIndex(0), palette(0));
    Rgb565Image t6 = t0, t7 = t0;
    tint(t6, -3, -9, 3, true);
    // The second tint works on the swapped result, so its -8 hits what was blue. A pixel (10, 20,
    // 10) becomes (13, 11, 7) and then (5, 1, 7).
    tint(t6, -8, -10, 0, false);
    tint(t7, 3, 10, -8, false);
    writePng(d + "texture6.png", t6);
    writePng(d + "texture7.png", t7);
    // The copy is taken before either tint, so both results start from the untinted texture 2.
    Rgb565Image t2 = through(textureIndex(2), palette(2)), t8 = t2;
    tint(t2, -7, -10, -3, false);
    tint(t8, -16, -28, -6, false);
    writePng(d + "texture2_tinted.png", t2);
    writePng(d + "texture8.png", t8);
    // Part 8 reads texture0 as an image 320 pixels wide.
    Rgb565Image wide(320, 204, 0);
    // Copies in linear order, so rows shear: row 1 of the wide image starts at texture row 1,
    // column 64. 204 rows use 65280 of the 65536 texels; a 205th would run past the end.
    for (size_t i = 0; i < wide.px.size(); ++i) wide.px[i] = t0.px[i];
    writePng(d + "texture0_as_320_wide.png", wide);
    // Part 8 enlarges its 80 x 140 area at column 64, row 64 four times across.
    Rgb565Image quad(320, 140, 0);
    for (int y = 0; y < 140; ++y)
      for (int x = 0; x < 320; ++x)
        quad.px[size_t(y) * 320 + size_t(x)] = wide.px[size_t(64 + y) * 320 + size_t(64 + x / 4)];
    writePng(d + "texture0_part8.png", quad);
    // Texture 1 in the part 1 tunnel darkens with distance: levels 1..32.
    for (int level : {4, 16, 32}) {
      writePng(d + "texture1_level" + std::to_string(level) + ".png",
               through(textureIndex(1), shadedPalette(1, level)));
    }
  }

  // Text and strips through the ramps that draw them, tiled twice where they scroll.
  const uint16_t dark = 0x0002;
  writePng(d + "logo.png", brightnessThroughRamp(logoImage(), logoPalette(), 0x0841, 0xFFFF, 0), 2);
  // Same start as the bright logo, but the ramp heads for (16, 32, 16), about half of white.
  writePng(d + "logo_dim.png", brightnessThroughRamp(logoImage(), logoPalette(), 0x0841, 0x8410, 0), 2);
  writePng(d + "caption.png", brightnessThroughRamp(captionImage(), captionPalette(), 0x1000, 0x838E, 0), 2);
  writePng(d + "caption_part6.png", brightnessThroughRamp(captionImage(), captionPalette(), 0x0003, 0xE64A, 0), 2);
  writePng(d + "caption_palette.png", through(captionImage(), captionPalette()), 2);
  {
    // The ticker in four pieces of 512 columns, one under the other, so it can be read.
    Rgb565Image t = brightnessThroughRamp(tickerImage(), tickerPalette(), 0x0002, 0xDF1F, 0x4208);
    Rgb565Image rows(512, 64, 0);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 512; ++x)
        rows.px[size_t(y) * 512 + size_t(x)] = t.px[size_t(y % 16) * 2048 + size_t((y / 16) * 512 + x)];
    writePng(d + "ticker.png", rows, 2);
  }
  // Puts a second copy to the right of the first, row by row, so the join where a scrolling strip
  // wraps becomes visible. The copied pixels are cleared first because the loop appends.
  auto twice = [](const Indexed& img) {
    Indexed out = img;
    out.width = img.width * 2;
    out.pixels.clear();
    for (int y = 0; y < img.height; ++y)
      for (int n = 0; n < 2; ++n)
        out.pixels.insert(out.pixels.end(), img.pixels.begin() + y * img.width,
                          img.pixels.begin() + (y + 1) * img.width);
    return out;
  };
  writePng(d + "strip_part2.png", brightnessThroughRamp(twice(stripImage()), stripPalette(), 0x1000, 0x5A8C, dark), 2);
  writePng(d + "strip_part3.png", brightnessThroughRamp(twice(stripImage()), stripPalette(), 0x0800, 0x724A, dark), 2);
  writePng(d + "strip_part6.png", brightnessThroughRamp(twice(stripImage()), stripPalette(), 0x1000, 0xF74E, dark), 2);
  writePng(d + "thinstrip_part4.png",
           brightnessThroughRamp(twice(thinStripImage()), stripPalette(), 0x1000, 0x5A8C, dark), 3);
  writePng(d + "thinstrip_part6.png",
           brightnessThroughRamp(twice(thinStripImage()), stripPalette(), 0x0003, 0xE64A, dark), 3);
  {
    Indexed band = twice(bandPicture());
    Palette bp = bandPalette();
    Rgb565Image out(band.width, band.height, dark);
    // The band keeps its own colours instead of going through a ramp, and here index 0 itself is
    // the transparent value.
    for (size_t i = 0; i < band.pixels.size(); ++i)
      if (band.pixels[i]) out.px[i] = halfBlend(bp.colour[band.pixels[i]], dark);
    writePng(d + "band.png", out, 2);
  }
  {
    Indexed m = loadingMask();
    Rgb565Image out(m.width, m.height * 2, 0x0002);
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (m.pixels[size_t(y) * size_t(m.width) + size_t(x)]) {
          // Each mask row fills two output rows, the upper one lighter than the lower, which gives
          // the letters their full height.
          out.px[size_t(2 * y) * size_t(m.width) + size_t(x)] = 0xFF9F;
          out.px[size_t(2 * y + 1) * size_t(m.width) + size_t(x)] = 0xBDD7;
        }
    writePng(d + "loading_mask.png", out, 3);
  }
  // Two whole screens as the show composes them from these assets alone (no 3D objects).
  {
    // Loading: the dimmed picture, the dark band and scan lines, bar, caption, panorama ORed.
    Rgb565Image page = through(picture(6), shadedPalette(6, 7));
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        if ((y >= 125 && y <= 184) || (y % 2 == 0 && y <= 236)) page.px[size_t(y) * 320 + size_t(x)] = 0x0002;
    // The bar and the caption lie inside the dark band of rows 125 to 184, so they must be drawn
    // after it or they would be erased.
    for (int y = 160; y <= 167; ++y)
      for (int x = 100; x <= 250; ++x) page.px[size_t(y) * 320 + size_t(x)] = 0xFF9F;
    Indexed m = loadingMask();
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (m.pixels[size_t(y) * size_t(m.width) + size_t(x)]) {
          page.px[size_t(134 + 2 * y) * 320 + size_t(16 + x)] = 0xFF9F;
          page.px[size_t(135 + 2 * y) * 320 + size_t(16 + x)] = 0xBDD7;
        }
    Indexed pano = panorama();
    Palette pl = shadedPalette(13, 9);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        page.px[size_t(y) * 320 + size_t(x)] |= pl.colour[pano.pixels[size_t(y) * 640 + size_t(x + 150)]];
    writePng(d + "screen_loading.png", page, 2);
  }
  {
    // Closing: the logo and the caption ticker on black, picture6 ORed over them.
    Rgb565Image page(320, 240, 0);
    uint16_t r2[64], r3[64];
    ramp(0x0841, 0x8410, r2);
    ramp(0x1000, 0x838E, r3);
    Indexed logo = logoImage(), cap = captionImage();
    Palette lp = logoPalette(), cp = captionPalette();
    for (int y = 0; y < 63; ++y)
      for (int x = 0; x < 310; ++x) {
        // The logo covers columns 8 to 317 and rows 122 to 184. The page is still black there, so
        // the blend leaves the plain ramp colour.
        int v = brightness(lp.colour[logo.pixels[size_t(y) * 310 + size_t(x)]]);
        uint16_t& dst = page.px[size_t(122 + y) * 320 + size_t(8 + x)];
        if (v) dst = halfBlend(r2[v], dst);
      }
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 320; ++x) {
        // Freezes the scroll at column 200, showing columns 200 to 519 of the 724-wide caption.
        int v = brightness(cp.colour[cap.pixels[size_t(y) * 724 + size_t(x + 200)]]);
        uint16_t& dst = page.px[size_t(15 + y) * 320 + size_t(x)];
        if (v) dst = halfBlend(r3[v], dst);
      }
    Indexed p6 = picture(6);
    Palette pp = shadedPalette(6, 21);
    // Walks both images with one index, which works because the picture is 320 x 240 like the
    // page.
    for (size_t i = 0; i < page.px.size(); ++i) page.px[i] |= pp.colour[p6.pixels[i]];
    writePng(d + "screen_closing.png", page, 2);
  }
  {
    // Parts 1 and 4: letterbox lines and the two ornament bands over a tiled wall.
    Rgb565Image page = through(textureIndex(0), palette(0));
    Rgb565Image wall(320, 240, 0);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        wall.px[size_t(y) * 320 + size_t(x)] = page.px[size_t(y % 256) * 256 + size_t(x % 256)];
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        uint16_t& p = wall.px[size_t(y) * 320 + size_t(x)];
        // The two row tests never overlap, so their order is free. Rows 238 and 239 match neither
        // and keep the wall.
        if (y <= 22 || (y >= 219 && y <= 237)) p = 0x0002;
        if (y == 23 || y == 24 || y == 217 || y == 218) p = 0x2865;
      }
    Indexed band = bandPicture();
    Palette bp = bandPalette();
    const int shift = 100;
    for (int n = 0; n < 30; ++n)  // the flipped band at the top: page row n shows band row 29 - n
      for (int x = 0; x < 320; ++x) {
        // The band has 26 rows but 30 are drawn, so page rows 0 to 4 all repeat row 25, and row 29
        // shows row 0.
        int r = std::min(29 - n, 25);
        // Adding 320 keeps the dividend from going negative: x = 0 reads column 220. The lower
        // band adds the shift instead, so the two are displaced in opposite directions.
        uint8_t v = band.pixels[size_t(r) * 320 + size_t((x + 320 - shift) % 320)];
        if (v) wall.px[size_t(n) * 320 + size_t(x)] = halfBlend(bp.colour[v], wall.px[size_t(n) * 320 + size_t(x)]);
      }
    for (int n = 0; n < 28; ++n)
      for (int x = 0; x < 320; ++x) {
        // Rows 212 to 239 of the page show the band upright; the last three repeat its row 25.
        int r = std::min(n, 25);
        uint8_t v = band.pixels[size_t(r) * 320 + size_t((x + shift) % 320)];
        uint16_t& dst = wall.px[size_t(212 + n) * 320 + size_t(x)];
        if (v) dst = halfBlend(bp.colour[v], dst);
      }
    writePng(d + "screen_bands.png", wall, 2);
  }
  // All fourteen palettes, one row each, and through all 64 levels for each.
  {
    Rgb565Image out(256, 14 * 8, 0);
    // Slot s fills rows 8 * s to 8 * s + 7, with the column as the index and no shading applied.
    for (int s = 0; s < 14; ++s) {
      Palette p = palette(s);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 256; ++x) out.px[size_t(s * 8 + y) * 256 + size_t(x)] = p.colour[x];
    }
    writePng(d + "palettes.png", out, 2);
  }
}

}  // namespace art
