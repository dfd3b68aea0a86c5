/*
 * Checks the colour arithmetic on 16-bit pixels with 5 bits of red, 6 of green and 5 of blue:
 * ramps, palette loading, shade tables, tints and brightness. Expected values are worked out by
 * hand or per channel, so a carry from one channel into another shows up. The last test covers the
 * setters, which write to the shared `drawState` and leave their values there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fx2d/colour.h"
#include "fx2d/drawstate.h"

namespace {

int red(uint16_t c) { return c >> 11; }
int green(uint16_t c) { return (c >> 5) & 63; }
int blue(uint16_t c) { return c & 31; }

TEST(Fx2dColour, RampFromBlackToWhite) {
  uint16_t ramp[64];
  buildRamp(0x0000, 0xFFFF, ramp);
  EXPECT_EQ(ramp[0], 0x0000);
  // Halfway, 31 * 32 / 64 = 15 and 63 * 32 / 64 = 31.
  EXPECT_EQ(ramp[32], 0x7BEF);
  // Steps are 64ths and the last is 63, so the end colour is not quite reached: the channels stop
  // at 30, 62, 30.
  EXPECT_EQ(ramp[63], 0xF7DE);
  // Channels rise steadily and never spill into their neighbours.
  for (int k = 1; k < 64; ++k) {
    EXPECT_GE(red(ramp[k]), red(ramp[k - 1]));
    EXPECT_GE(green(ramp[k]), green(ramp[k - 1]));
    EXPECT_GE(blue(ramp[k]), blue(ramp[k - 1]));
    EXPECT_EQ(green(ramp[k]), k * 63 / 64);
  }
}

TEST(Fx2dColour, RampDownwardAndConstant) {
  uint16_t ramp[64];
  buildRamp(0xF81F, 0x07E0, ramp);  // magenta toward green: red and blue fall, green rises
  EXPECT_EQ(ramp[0], 0xF81F);
  for (int k = 0; k < 64; ++k) {
    // The whole sum is rounded down, so a falling channel drops at the first step: (1984 - 31) >>
    // 6 = 30.
    EXPECT_EQ(red(ramp[k]), (64 * 31 - k * 31) >> 6);
    EXPECT_EQ(green(ramp[k]), (k * 63) >> 6);
    EXPECT_EQ(blue(ramp[k]), (64 * 31 - k * 31) >> 6);
  }
  buildRamp(0x1234, 0x1234, ramp);
  for (uint16_t v : ramp) EXPECT_EQ(v, 0x1234);
}

TEST(Fx2dColour, PaletteIsBigEndian) {
  uint8_t bytes[512] = {};
  bytes[0] = 0xF8;
  bytes[1] = 0x00;
  // The last two bytes show that entry 255 is loaded too.
  bytes[510] = 0x12;
  bytes[511] = 0x34;
  uint16_t palette[256];
  loadPalette(bytes, palette);
  EXPECT_EQ(palette[0], 0xF800);
  EXPECT_EQ(palette[1], 0x0000);
  EXPECT_EQ(palette[255], 0x1234);
}

TEST(Fx2dColour, ShadeTableLevels) {
  uint16_t palette[256] = {};
  palette[0] = 0xFFFF;
  palette[1] = 0x0000;
  palette[2] = 0x8410;  // r 16, g 32, b 16
  std::vector<uint16_t> table(SHADE_TABLE_ENTRIES);
  buildShadeTable(palette, table.data());
  auto at = [&](int level, int i) { return table[level * 256 + i]; };
  EXPECT_EQ(at(0, 0), 0x0000);
  EXPECT_EQ(at(16, 0), 0x7BEF);
  // White cannot get brighter, so it holds from level 32 up. Black in turn stays black until level
  // 34, the first with a non-zero brightening fraction.
  for (int level = 32; level < 64; ++level) EXPECT_EQ(at(level, 0), 0xFFFF) << level;
  for (int level = 0; level < 34; ++level) EXPECT_EQ(at(level, 1), 0x0000) << level;
  // 30/32 of the way to white: 31 * 30 / 32 = 29 and 63 * 30 / 32 = 59, so even the top level
  // falls short of white.
  EXPECT_EQ(at(63, 1), 0xEF7D);
  // A mid colour: darkening by L/32, brightening by (L - 33)/32 of the distance to white.
  EXPECT_EQ(at(32, 2), 0x8410);
  EXPECT_EQ(at(33, 2), 0x8410);
  EXPECT_EQ(at(8, 2), (4 << 11) | (8 << 5) | 4);
  // Level 49 is (49 - 33) / 32, half the distance to white: 16 + 7 = 23 for red and blue, 32 + 15
  // = 47 for green.
  EXPECT_EQ(at(49, 2), ((16 + 16 * 15 / 32) << 11) | ((32 + 16 * 31 / 32) << 5) | (16 + 16 * 15 / 32));
}

TEST(Fx2dColour, TintClampsAndSwaps) {
  struct Case {
    uint16_t in;
    int dr, dg, db;
    // A non-zero `swap` exchanges red and blue after the offsets are added and clamped. Red 3 + 1
    // = 4 ends up in blue, and blue 20 + 3 = 23 in red.
    uint8_t swap;
    uint16_t out;
  } cases[] = {
      {0x0000, 40, 70, -40, 0, 0xFFE0},
      {0x0000, 40, 70, -40, 1, 0x07FF},
      {0xFFFF, -7, -10, -3, 0, (24 << 11) | (53 << 5) | 28},
      {(3 << 11) | (10 << 5) | 20, 1, 2, 3, 1, (23 << 11) | (12 << 5) | 4},
      {0x1234, 0, 0, 0, 0, 0x1234},
      {0x1234, -100000, 100000, 0, 0, (63 << 5) | 0x14},
  };
  for (const Case& c : cases) {
    uint16_t v[2] = {c.in, 0xABCD};
    tintColours(v, c.dr, c.dg, c.db, c.swap, 1);
    EXPECT_EQ(v[0], c.out) << std::hex << c.in;
    EXPECT_EQ(v[1], 0xABCD);  // only count colours change
  }
  uint16_t v = 0x1234;
  // A count of zero must leave even the first colour alone.
  tintColours(&v, 5, 5, 5, 1, 0);
  EXPECT_EQ(v, 0x1234);
}

TEST(Fx2dColour, BrightnessMap) {
  uint16_t palette[256] = {};
  palette[1] = 0xFFFF;
  palette[2] = 0x07E0;
  palette[3] = (1 << 11) | (2 << 5) | 2;
  const uint8_t indices[5] = {0, 1, 2, 3, 1};
  uint8_t out[6] = {9, 9, 9, 9, 9, 9};
  brightnessMap(indices, palette, out, 5);
  // Half the channel sum, rounded down: pure green gives 63 / 2 = 31 and (1 + 2 + 2) / 2 = 2. The
  // final 9 shows that nothing is written past the count.
  const uint8_t want[6] = {0, 62, 31, 2, 62, 9};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], want[i]) << i;
}

TEST(Fx2dDrawState, SettersStoreTheirArguments) {
  setMaterialMode(5, 3);
  EXPECT_EQ(drawState.modeTable[3], 5);
  // Fails if the value and the index are exchanged.
  EXPECT_NE(drawState.modeTable[5], 3);
  setColour(0x12345678);
  // Only the low 16 bits of the colour are kept.
  EXPECT_EQ(drawState.colour, 0x5678u);
  setClipRect(1, 2, 3, 4);
  EXPECT_EQ(drawState.clipXMin, 1);
  EXPECT_EQ(drawState.clipYMin, 2);
  EXPECT_EQ(drawState.clipXMax, 3);
  EXPECT_EQ(drawState.clipYMax, 4);
  setRamp(shadeRampB);
  // Both ramps live in one array, B starting 64 entries after A.
  EXPECT_EQ(drawState.ramp, shadeRamps + 64);
  EXPECT_EQ(shadeRampA, shadeRamps);
}

}  // namespace
