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

// Per-channel tables of the colour passes below: for every value of a channel, what that pass
// makes of it, already in its place in a colour. File-static, so that the loops reach them from
// fixed bases.
struct ChannelTables {
  uint32_t r[32], g[64], b[32];
};
ChannelTables channels;

uint16_t lookUpChannels(const ChannelTables& t, uint32_t c) {
  return static_cast<uint16_t>(t.r[red(c)] | t.g[green(c)] | t.b[blue(c)]);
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
  ChannelTables& t = channels;
  for (int level = 0; level < SHADE_LEVELS; ++level) {
    for (int c = 0; c < 32; ++c) {
      t.r[c] = rgb(shade(c, 31, level), 0, 0);
      t.b[c] = rgb(0, 0, shade(c, 31, level));
    }
    for (int c = 0; c < 64; ++c) t.g[c] = rgb(0, shade(c, 63, level), 0);
    for (int i = 0; i < PALETTE_ENTRIES; ++i) out[level * PALETTE_ENTRIES + i] = lookUpChannels(t, palette[i]);
  }
}

void tintColours(uint16_t* colours, int32_t dr, int32_t dg, int32_t db, uint8_t swapRedBlue, int32_t count) {
  // Offsets beyond a channel's range clamp the same way; bounding them keeps the sums small.
  dr = dr < -64 ? -64 : (dr > 64 ? 64 : dr);
  dg = dg < -64 ? -64 : (dg > 64 ? 64 : dg);
  db = db < -64 ? -64 : (db > 64 ? 64 : db);
  ChannelTables& t = channels;
  for (int c = 0; c < 32; ++c) {
    const int nr = clampTo(c + dr, 31), nb = clampTo(c + db, 31);
    t.r[c] = swapRedBlue ? rgb(0, 0, nr) : rgb(nr, 0, 0);
    t.b[c] = swapRedBlue ? rgb(nb, 0, 0) : rgb(0, 0, nb);
  }
  for (int c = 0; c < 64; ++c) t.g[c] = rgb(0, clampTo(c + dg, 63), 0);
  for (int32_t i = 0; i < count; ++i) colours[i] = lookUpChannels(t, colours[i]);
}

void brightnessMap(const uint8_t* indices, const uint16_t* palette, uint8_t* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t p = palette[indices[i]];
    out[i] = static_cast<uint8_t>((green(p) + red(p) + blue(p)) / 2);
  }
}
