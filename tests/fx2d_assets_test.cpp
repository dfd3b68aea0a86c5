// The run-time tables against the built-in bank they are prepared from.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"
#include "fx2d/unpack.h"

namespace {

// The 256 colours of a palette asset as loadPalette reads them, in a fresh vector, so an expected
// table is built beside the prepared one and not taken from it.
std::vector<uint16_t> palette(const BankAsset& a) {
  std::vector<uint16_t> p(256);
  loadPalette(a.data, p.data());
  return p;
}

// For the packed assets only. The caller gives the unpacked length, e.g. 65536 for a texture's
// indices, and the vector has exactly that size.
std::vector<uint8_t> unpacked(const BankAsset& a, uint32_t length) {
  std::vector<uint8_t> out(length);
  unpackImage(a.data, a.size, out.data(), length);
  return out;
}

std::vector<uint16_t> texture(const uint8_t* index, const std::vector<uint16_t>& pal) {
  std::vector<uint16_t> t(TEXTURE_TEXELS);
  expandIndexed(index, pal.data(), t.data());
  return t;
}

// Takes the texels by value: tintColours works in place, and the tests tint the same untinted
// texture several times or nest one tint in another.
std::vector<uint16_t> tinted(std::vector<uint16_t> t, int dr, int dg, int db, uint8_t swap = 0) {
  tintColours(t.data(), dr, dg, db, swap, TEXTURE_TEXELS);
  return t;
}

// The length comes from `want`: got must hold at least that many 16-bit words, 256 for a palette
// or TEXTURE_TEXELS for a texture.
bool same(const std::vector<uint16_t>& want, const uint16_t* got) {
  return std::memcmp(want.data(), got, want.size() * 2) == 0;
}

class Fx2dAssets : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The tests only read the prepared tables, so they can run in any
  // order.
  static void SetUpTestSuite() {
    prepareAssets();
    decodePictures();
  }
};

TEST_F(Fx2dAssets, BankHoldsTheSizesThePreparationReads) {
  for (int k = 0; k < 14; ++k) EXPECT_EQ(bankPalette[k].size, 512u) << "palette " << k;
  // Only these four are stored as plain 256 x 256 indices. Numbers 0 and 3 are packed and go
  // through unpacked() in the texture test.
  for (int k : {1, 2, 4, 5}) EXPECT_EQ(bankTextureIndex[k].size, 65536u) << "texture index " << k;
  for (const BankAsset* p :
       {&bankTickerPalette, &bankLogoPalette, &bankCaptionPalette, &bankStripPalette, &bankBandPalette})
    EXPECT_EQ(p->size, 512u);
  EXPECT_EQ(bankTickerImage.size, 2048u * 16);
  EXPECT_EQ(bankLogoImage.size, 310u * 63);
  EXPECT_EQ(bankCaptionImage.size, 724u * 17);
  EXPECT_EQ(bankStripImage.size, 360u * 20);
  EXPECT_EQ(bankThinStripImage.size, 360u * 6);
  EXPECT_EQ(bankBandPicture.size, 320u * 26);
  struct Keys {
    const BankAsset* keys;
    int count, vertices;
  } keys[] = {{bankKeysPart7, 4, 114},  {bankKeysPart4Body, 4, 331}, {bankKeysPart4A, 2, 35},
              {bankKeysPart4B, 2, 20},  {bankKeysPart4C, 2, 20},     {bankKeysPart1, 2, 194},
              {bankKeysPart8, 3, 1202}, {bankKeysPart5, 4, 1026},    {bankKeysPart2, 2, 791}};
  // A key takes 8 bytes per vertex, of which the animation test reads the first six as x, y and z:
  // 114 vertices make 912 bytes.
  for (const Keys& k : keys)
    for (int i = 0; i < k.count; ++i) EXPECT_EQ(k.keys[i].size, uint32_t(k.vertices) * 8) << k.vertices;
}

TEST_F(Fx2dAssets, PalettesAndContiguousShadeTables) {
  for (int k = 0; k < 14; ++k) {
    EXPECT_TRUE(same(palette(bankPalette[k]), paletteSlots[k])) << k;
    EXPECT_EQ(0, std::memcmp(shadeLevel(k, 32), paletteSlots[k], 512)) << "level 32 is the palette itself";
    EXPECT_EQ(shadeLevel(k, 0)[17], 0);
  }
  // Each table has 64 levels and the next one follows directly, so a level past 63 runs on into
  // the next table: 68 - 64 = 4 and 83 - 64 = 19.
  EXPECT_EQ(shadeLevel(11, 4), shadeLevel(10, 68));
  EXPECT_EQ(shadeLevel(13, 19), shadeLevel(12, 83));
  // A level is 256 colours, so level 7 starts 1792 entries into its table.
  EXPECT_EQ(shadeLevel(6, 7), shadeTable(6) + 7 * 256);
  // No table follows number 13, so here the level must be clamped instead of running on.
  EXPECT_EQ(shadeLevel(13, 64), shadeLevel(13, 63)) << "held at the last level of the last table";
}

TEST_F(Fx2dAssets, TexturesAndTheirTintedCopies) {
  // t0 and t2 are kept untinted because several textures below start from them.
  const auto t0 = texture(unpacked(bankTextureIndex[0], 65536).data(), palette(bankPalette[0]));
  const auto t2 = texture(bankTextureIndex[2].data, palette(bankPalette[2]));
  EXPECT_TRUE(same(t0, textureHull));
  EXPECT_TRUE(same(texture(bankTextureIndex[1].data, palette(bankPalette[1])), textureVeins));
  EXPECT_TRUE(same(tinted(t2, -7, -10, -3), textureMarble));
  EXPECT_TRUE(same(texture(unpacked(bankTextureIndex[3], 65536).data(), palette(bankPalette[3])), textureCircuit));
  EXPECT_TRUE(same(texture(bankTextureIndex[4].data, palette(bankPalette[4])), textureScales));
  EXPECT_TRUE(same(texture(bankTextureIndex[5].data, palette(bankPalette[5])), textureBrushedScreen));
  // Two tints one after the other, the inner one with the swap flag set. Each works on the result
  // of the one before, so the order matters.
  EXPECT_TRUE(same(tinted(tinted(t0, -3, -9, 3, 1), -8, -10, 0), textureHullCold));
  EXPECT_TRUE(same(tinted(t0, 3, 10, -8), textureHullWarm));
  // textureMarbleDark comes from textureMarble before textureMarble's own tint.
  EXPECT_TRUE(same(tinted(t2, -16, -28, -6), textureMarbleDark));
  // Makes the check above meaningful: were both orders to give the same texels, it could not tell
  // which one the preparation used.
  EXPECT_FALSE(same(tinted(tinted(t2, -7, -10, -3), -16, -28, -6), textureMarbleDark));
  int swapped = 0;  // texels of the transposed copy where they belong
  for (int32_t v = 0; v < 256; ++v)
    for (int32_t u = 0; u < 256; ++u) swapped += textureMarbleTransposed[u * 256 + v] == textureMarble[v * 256 + u];
  // All 65536 texels must match; for v = 1, u = 2 entry 513 of the transposed copy is compared
  // with entry 258 of the original.
  EXPECT_EQ(swapped, TEXTURE_TEXELS);
  EXPECT_TRUE(same(std::vector<uint16_t>(TEXTURE_TEXELS, 0), textureCaptions));
  // Compares the pointers: the indices are used where they lie in the bank, not copied.
  EXPECT_EQ(textureIndexVeins, bankTextureIndex[1].data);
}

TEST_F(Fx2dAssets, PicturesAndPanorama) {
  const std::pair<const uint8_t*, int> pictures[] = {
      {pictureEclipse, 6}, {pictureCaustics, 7}, {pictureChromeSpheres, 8}, {pictureSunset, 9},
      {pictureJulia, 10},  {pictureNebula, 11},  {pictureDusk, 12}};
  for (auto [picture, k] : pictures)
    EXPECT_EQ(0, std::memcmp(unpacked(bankPicture[k], PICTURE_BYTES).data(), picture, PICTURE_BYTES)) << k;
  EXPECT_EQ(0, std::memcmp(unpacked(bankPanorama, PANORAMA_BYTES).data(), panorama, PANORAMA_BYTES));
}

// Frame s * F of each table is key s + 1 scaled; this pins vertex counts, frames per step,
// the key order and each table's scale.
TEST_F(Fx2dAssets, VertexAnimationTablesStartEachStepAtItsKey) {
  // n vertices, count steps of `frames` frames each. A coordinate is raw * mul >> shift, with oy
  // or oz added after the shift: for animPart7 a raw z of 100 gives 2500 >> 6 = 39, plus 1055 is
  // 1094.
  struct Table {
    const int16_t* table;
    const BankAsset* keys;
    int n, count, frames, mul, shift, oy, oz;
  } tables[] = {
      {animPart7, bankKeysPart7, 114, 4, 16, 25, 6, 0, 1055},
      {animPart4Body, bankKeysPart4Body, 331, 4, 16, 3, 5, 0, 0},
      {animPart4A, bankKeysPart4A, 35, 2, 24, 3, 5, 0, 0},
      {animPart4B, bankKeysPart4B, 20, 2, 40, 31, 8, -130, 70},
      {animPart4C, bankKeysPart4C, 20, 2, 40, 31, 8, -130, 70},
      {animPart1, bankKeysPart1, 194, 2, 40, 3, 2, 0, 0},
      {animPart8, bankKeysPart8, 1202, 3, 40, 5, 2, 0, 0},
      {animPart5, bankKeysPart5, 1026, 4, 12, 75, 5, 0, 0},
      {animPart2, bankKeysPart2, 791, 2, 18, 5, 5, 0, 0},
  };
  for (const Table& t : tables) {
    for (int s = 0; s < t.count; ++s) {
      const uint8_t* key = t.keys[s].data;
      // Three values per vertex and no padding, so a step of animPart7 is 16 * 114 * 3 = 5472
      // values long.
      const int16_t* frame = t.table + s * t.frames * t.n * 3;
      int bad = 0;
      for (int v = 0; v < t.n; ++v) {
        for (int c = 0; c < 3; ++c) {
          // Little-endian, with the cast restoring the sign: bytes FE FF give -2.
          const int16_t raw = int16_t(key[8 * v + 2 * c] | key[8 * v + 2 * c + 1] << 8);
          // The shift rounds down, also below zero: a raw -1 with 25 and 6 gives -1, where a
          // division would give 0.
          const int want = ((raw * t.mul) >> t.shift) + (c == 1 ? t.oy : c == 2 ? t.oz : 0);
          bad += frame[v * 3 + c] != int16_t(want);
        }
      }
      // Mismatches are counted, so a wrong scale gives one message per step and not one per
      // coordinate.
      EXPECT_EQ(bad, 0) << "table of " << t.n << " vertices, step " << s;
    }
  }
}

TEST_F(Fx2dAssets, CaptionMaterial) {
  const std::pair<const uint16_t*, std::pair<uint16_t, uint16_t>> ramps[] = {
      {tickerRamp, {0x0002, 0xDF1F}},         {logoRamp, {0x0001, 0x3186}},
      {closingTickerRamp, {0x1000, 0x838E}},  {scrollerRamp, {0x1000, 0x5A8C}},
      {screenScrollerRamp, {0x0800, 0x724A}}, {screenCaptionRamp, {0x0003, 0xE64A}},
      {screenWideStripRamp, {0x1000, 0xF74E}}};
  for (auto [ramp, ends] : ramps) {
    uint16_t want[64];
    buildRamp(ends.first, ends.second, want);
    EXPECT_EQ(0, std::memcmp(want, ramp, sizeof want)) << std::hex << ends.first;
  }
  const auto strip = palette(bankStripPalette);
  // A step of 37 shares no factor with the row length of 360, so the samples move across the
  // columns from row to row.
  for (int i = 0; i < 360 * 20; i += 37) {
    const uint16_t p = strip[bankStripImage.data[i]];
    // Green counts up to 63, red and blue up to 31 each, so white gives (63 + 31 + 31) / 2 = 62
    // and the brightness stays below 64.
    EXPECT_EQ(stripImage[i], ((p >> 5 & 63) + (p >> 11) + (p & 31)) / 2);
  }
  EXPECT_EQ(0, std::memcmp(stripImage, wideStrip, sizeof wideStrip));
  EXPECT_TRUE(same(palette(bankCaptionPalette), captionPalette));
  EXPECT_TRUE(same(palette(bankBandPalette), bandPalette));
  std::vector<uint8_t> want(2048 * 16);
  brightnessMap(bankTickerImage.data, palette(bankTickerPalette).data(), want.data(), 2048 * 16);
  EXPECT_EQ(0, std::memcmp(want.data(), longStrip, want.size()));
  // Each 360-pixel row is stored twice side by side, so 360 pixels can be read from any start
  // column 0..360 without wrapping.
  for (int r = 0; r < 20; ++r) {
    EXPECT_EQ(0, std::memcmp(scrollStrip + r * 720, stripImage + r * 360, 360));
    EXPECT_EQ(0, std::memcmp(scrollStrip + r * 720 + 360, stripImage + r * 360, 360));
  }
  for (int r = 0; r < 32; ++r) {
    // The bank's picture has 26 rows and the table 32: rows 26..31 repeat row 25.
    const uint8_t* src = bankBandPicture.data + (r < 25 ? r : 25) * 320;
    EXPECT_EQ(0, std::memcmp(bandImage + r * 640, src, 320)) << r;
    EXPECT_EQ(0, std::memcmp(bandImage + r * 640 + 320, src, 320)) << r;
  }
  // Upside down over rows 0..30 only: row 0 is row 30 of bandImage, and row 31 takes no part.
  for (int j = 0; j < 31; ++j) EXPECT_EQ(0, std::memcmp(bandImageFlipped + j * 640, bandImage + (30 - j) * 640, 640));
}

}  // namespace
