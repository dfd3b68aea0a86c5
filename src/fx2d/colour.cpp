#include "fx2d/colour.h"

uint16_t shadeRamps[2 * RAMP_ENTRIES];

namespace {

constexpr int red(uint32_t c) { return (c >> 11) & 31; }
constexpr int green(uint32_t c) { return (c >> 5) & 63; }
constexpr int blue(uint32_t c) { return c & 31; }
constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }
constexpr int clampTo(int v, int max) { return v < 0 ? 0 : (v > max ? max : v); }

// Level L of one channel value c with maximum m, in 8 fractional bits.
constexpr int shade(int c, int m, int level) {
  const int c8 = c * 256;
  if (level <= 32) {
    const int v = level * (c8 / 32);
    return (v < c8 ? v : c8) / 256;
  }
  const int v = (c8 + (level - 33) * ((m * 256 - c8) / 32)) / 256;
  return v < m ? v : m;
}

}  // namespace

void buildRamp(uint32_t from, uint32_t to, uint16_t* out) {
  const int rf = red(from), gf = green(from), bf = blue(from);
  int r = rf * 64, g = gf * 64, b = bf * 64;
  const int dr = red(to) - rf, dg = green(to) - gf, db = blue(to) - bf;
  for (int k = 0; k < RAMP_ENTRIES; ++k) {
    out[k] = rgb(r >> 6, g >> 6, b >> 6);
    r += dr;
    g += dg;
    b += db;
  }
}

void loadPalette(const uint8_t* bytes, uint16_t* out) {
  for (int i = 0; i < PALETTE_ENTRIES; ++i) out[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}

void buildShadeTable(const uint16_t* palette, uint16_t* out) {
  for (int level = 0; level < SHADE_LEVELS; ++level) {
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
      const uint32_t c = palette[i];
      out[level * PALETTE_ENTRIES + i] =
          rgb(shade(red(c), 31, level), shade(green(c), 63, level), shade(blue(c), 31, level));
    }
  }
}

void tintColours(uint16_t* colours, int32_t dr, int32_t dg, int32_t db, uint8_t swapRedBlue, int32_t count) {
  // Offsets beyond a channel's range clamp the same way; bounding them keeps the sums small.
  dr = dr < -64 ? -64 : (dr > 64 ? 64 : dr);
  dg = dg < -64 ? -64 : (dg > 64 ? 64 : dg);
  db = db < -64 ? -64 : (db > 64 ? 64 : db);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t c = colours[i];
    const int r = clampTo(red(c) + dr, 31), g = clampTo(green(c) + dg, 63), b = clampTo(blue(c) + db, 31);
    colours[i] = swapRedBlue ? rgb(b, g, r) : rgb(r, g, b);
  }
}

void brightnessMap(const uint8_t* indices, const uint16_t* palette, uint8_t* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t p = palette[indices[i]];
    out[i] = static_cast<uint8_t>((green(p) + red(p) + blue(p)) / 2);
  }
}
