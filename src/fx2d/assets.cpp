#include "fx2d/assets.h"

#include <cstring>

#include "fx2d/bank.h"
#include "fx2d/unpack.h"

uint16_t paletteSlots[PALETTE_SLOTS][PALETTE_ENTRIES];
uint16_t shadeTables[SHADE_TABLES * SHADE_TABLE_ENTRIES];
uint16_t textures[TEXTURES][TEXTURE_TEXELS];

uint8_t picture6[PICTURE_BYTES];
uint8_t picture7[PICTURE_BYTES];
uint8_t picture8[PICTURE_BYTES];
uint8_t picture9[PICTURE_BYTES];
uint8_t picture10[PICTURE_BYTES];
uint8_t picture11[PICTURE_BYTES];
uint8_t picture12[PICTURE_BYTES];
uint8_t panorama[PANORAMA_BYTES];

uint8_t longStrip[LONG_STRIP_WIDTH * LONG_STRIP_HEIGHT];
uint8_t logoImage[LOGO_WIDTH * LOGO_HEIGHT];
uint8_t captionStrip[CAPTION_WIDTH * (CAPTION_HEIGHT + 1)];
uint8_t stripImage[STRIP_WIDTH * STRIP_HEIGHT];
uint8_t thinStrip[THIN_STRIP_WIDTH * (THIN_STRIP_HEIGHT + 1)];
uint8_t wideStrip[WIDE_STRIP_WIDTH * WIDE_STRIP_HEIGHT];

uint16_t captionRamp1[RAMP_ENTRIES];
uint16_t captionRamp2[RAMP_ENTRIES];
uint16_t captionRamp3[RAMP_ENTRIES];
uint16_t captionRamp4[RAMP_ENTRIES];
uint16_t captionRamp5[RAMP_ENTRIES];
uint16_t captionRamp6[RAMP_ENTRIES];
uint16_t captionRamp7[RAMP_ENTRIES];
uint16_t captionPalette[PALETTE_ENTRIES];
uint16_t bandPalette[PALETTE_ENTRIES];

uint8_t scrollStrip[SCROLL_STRIP_WIDTH * SCROLL_STRIP_HEIGHT];
uint8_t bandImage[BAND_WIDTH * BAND_HEIGHT];
uint8_t bandImageFlipped[BAND_WIDTH * BAND_FLIPPED_HEIGHT];

int16_t animPart1[ANIM_PART1_FRAMES * ANIM_PART1_VERTICES * 3];
int16_t animPart2[ANIM_PART2_FRAMES * ANIM_PART2_VERTICES * 3];
int16_t animPart4Body[ANIM_PART4_BODY_FRAMES * ANIM_PART4_BODY_VERTICES * 3];
int16_t animPart4A[ANIM_PART4A_FRAMES * ANIM_PART4A_VERTICES * 3];
int16_t animPart4B[ANIM_PART4B_FRAMES * ANIM_PART4B_VERTICES * 3];
int16_t animPart4C[ANIM_PART4C_FRAMES * ANIM_PART4C_VERTICES * 3];
int16_t animPart5[ANIM_PART5_FRAMES * ANIM_PART5_VERTICES * 3];
int16_t animPart7[ANIM_PART7_FRAMES * ANIM_PART7_VERTICES * 3];
int16_t animPart8[ANIM_PART8_FRAMES * ANIM_PART8_VERTICES * 3];

namespace {

constexpr int TEXTURE_INDEX_BYTES = 256 * 256;

const uint8_t zeros[TEXTURE_INDEX_BYTES] = {};  // stands in for an asset shorter than its format
const uint8_t* const noIndexImage = zeros;

uint8_t indexImageA[TEXTURE_INDEX_BYTES];  // unpacked index image of texture0
uint8_t indexImageB[TEXTURE_INDEX_BYTES];  // unpacked index image of texture3
uint16_t scratchPalette[PALETTE_ENTRIES];

// The asset's bytes when it holds at least `bytes` (at most 65,536), else zeros: every
// preparation step reads a fixed size.
const uint8_t* sized(const BankAsset& asset, uint32_t bytes) {
  return asset.data && asset.size >= bytes ? asset.data : zeros;
}

void unpack(const BankAsset& asset, uint8_t* destination, uint32_t length) {
  unpackImage(asset.data, asset.data ? asset.size : 0, destination, length);
}

void makeTexture(int k) {
  const uint8_t* index;
  if (k == 0 || k == 3) {
    uint8_t* image = k == 0 ? indexImageA : indexImageB;
    unpack(bankTextureIndex[k], image, TEXTURE_INDEX_BYTES);
    index = image;
  } else {
    index = sized(bankTextureIndex[k], TEXTURE_INDEX_BYTES);
  }
  expandIndexed(index, paletteSlots[k], textures[k]);
}

struct AnimTable {
  int16_t* table;
  const BankAsset* keys;
  int32_t vertices, keyCount, framesPerStep;
  int32_t multiplier, shift, offsetX, offsetY, offsetZ;
};

void buildAnimTable(const AnimTable& t) {
  const uint8_t* keys[4];
  for (int32_t k = 0; k < t.keyCount; ++k) keys[k] = sized(t.keys[k], static_cast<uint32_t>(t.vertices) * 8);
  expandKeyFrames(keys, t.keyCount, t.vertices, t.framesPerStep, t.table);
  scaleFrames(t.table, t.keyCount * t.framesPerStep * t.vertices, t.multiplier, t.shift, t.offsetX, t.offsetY,
              t.offsetZ);
}

// Brightness image of a raw indexed image of the bank through a palette of the bank.
void brightnessImage(const BankAsset& image, const BankAsset& palette, uint8_t* out, int32_t pixels) {
  loadPalette(sized(palette, PALETTE_BYTES), scratchPalette);
  brightnessMap(sized(image, static_cast<uint32_t>(pixels)), scratchPalette, out, pixels);
}

}  // namespace

const uint8_t* textureIndex1 = noIndexImage;

void prepareAssets() {
  for (int k = 0; k < 6; ++k) {
    loadPalette(sized(bankPalette[k], PALETTE_BYTES), paletteSlots[k]);
    buildShadeTable(paletteSlots[k], shadeTables + k * SHADE_TABLE_ENTRIES);
    makeTexture(k);
  }
  textureIndex1 = sized(bankTextureIndex[1], TEXTURE_INDEX_BYTES);
  for (int k = 6; k < 14; ++k) {
    loadPalette(sized(bankPalette[k], PALETTE_BYTES), paletteSlots[k]);
    buildShadeTable(paletteSlots[k], shadeTables + k * SHADE_TABLE_ENTRIES);
  }

  // Tinted variants; texture8 is taken from texture2 before texture2's own tint.
  copyTexels(texture0, texture6, TEXTURE_TEXELS);
  tintColours(texture6, -3, -9, 3, 1, TEXTURE_TEXELS);
  tintColours(texture6, -8, -10, 0, 0, TEXTURE_TEXELS);
  copyTexels(texture0, texture7, TEXTURE_TEXELS);
  tintColours(texture7, 3, 10, -8, 0, TEXTURE_TEXELS);
  copyTexels(texture2, texture8, TEXTURE_TEXELS);
  tintColours(texture8, -16, -28, -6, 0, TEXTURE_TEXELS);
  tintColours(texture2, -7, -10, -3, 0, TEXTURE_TEXELS);

  const AnimTable anims[] = {
      {animPart7, bankKeysPart7, ANIM_PART7_VERTICES, 4, 16, 25, 6, 0, 0, 1055},
      {animPart4Body, bankKeysPart4Body, ANIM_PART4_BODY_VERTICES, 4, 16, 3, 5, 0, 0, 0},
      {animPart4A, bankKeysPart4A, ANIM_PART4A_VERTICES, 2, 24, 3, 5, 0, 0, 0},
      {animPart4B, bankKeysPart4B, ANIM_PART4B_VERTICES, 2, 40, 31, 8, 0, -130, 70},
      {animPart4C, bankKeysPart4C, ANIM_PART4C_VERTICES, 2, 40, 31, 8, 0, -130, 70},
      {animPart1, bankKeysPart1, ANIM_PART1_VERTICES, 2, 40, 3, 2, 0, 0, 0},
      {animPart8, bankKeysPart8, ANIM_PART8_VERTICES, 3, 40, 5, 2, 0, 0, 0},
      {animPart5, bankKeysPart5, ANIM_PART5_VERTICES, 4, 12, 75, 5, 0, 0, 0},
      {animPart2, bankKeysPart2, ANIM_PART2_VERTICES, 2, 18, 5, 5, 0, 0, 0},
  };
  for (const AnimTable& t : anims) buildAnimTable(t);

  unpack(bankPanorama, panorama, PANORAMA_BYTES);
  unpack(bankPicture[6], picture6, PICTURE_BYTES);

  buildRamp(0x0002, 0xDF1F, captionRamp1);
  brightnessImage(bankTickerImage, bankTickerPalette, longStrip, LONG_STRIP_WIDTH * LONG_STRIP_HEIGHT);
  buildRamp(0x0001, 0x3186, captionRamp2);
  brightnessImage(bankLogoImage, bankLogoPalette, logoImage, LOGO_WIDTH * LOGO_HEIGHT);
  buildRamp(0x1000, 0x838E, captionRamp3);
  loadPalette(sized(bankCaptionPalette, PALETTE_BYTES), captionPalette);
  brightnessMap(sized(bankCaptionImage, CAPTION_WIDTH * CAPTION_HEIGHT), captionPalette, captionStrip,
                CAPTION_WIDTH * CAPTION_HEIGHT);
  buildRamp(0x1000, 0x5A8C, captionRamp4);
  buildRamp(0x0800, 0x724A, captionRamp5);
  brightnessImage(bankStripImage, bankStripPalette, stripImage, STRIP_WIDTH * STRIP_HEIGHT);
  buildRamp(0x0003, 0xE64A, captionRamp6);
  brightnessImage(bankThinStripImage, bankStripPalette, thinStrip, THIN_STRIP_WIDTH * THIN_STRIP_HEIGHT);
  buildRamp(0x1000, 0xF74E, captionRamp7);
  brightnessImage(bankStripImage, bankStripPalette, wideStrip, WIDE_STRIP_WIDTH * WIDE_STRIP_HEIGHT);
  loadPalette(sized(bankBandPalette, PALETTE_BYTES), bandPalette);

  for (int r = 0; r < SCROLL_STRIP_HEIGHT; ++r) {
    std::memcpy(scrollStrip + r * SCROLL_STRIP_WIDTH, stripImage + r * STRIP_WIDTH, STRIP_WIDTH);
    std::memcpy(scrollStrip + r * SCROLL_STRIP_WIDTH + STRIP_WIDTH, stripImage + r * STRIP_WIDTH, STRIP_WIDTH);
  }
  const uint8_t* band = sized(bankBandPicture, 320 * 26);
  for (int r = 0; r < BAND_HEIGHT; ++r) {
    const uint8_t* row = band + (r < 25 ? r : 25) * 320;
    std::memcpy(bandImage + r * BAND_WIDTH, row, 320);
    std::memcpy(bandImage + r * BAND_WIDTH + 320, row, 320);
  }
  for (int j = 0; j < BAND_FLIPPED_HEIGHT; ++j)
    std::memcpy(bandImageFlipped + j * BAND_WIDTH, bandImage + (30 - j) * BAND_WIDTH, BAND_WIDTH);
}

void decodePictures() {
  uint8_t* const order[6] = {picture12, picture9, picture11, picture10, picture8, picture7};
  const int source[6] = {12, 9, 11, 10, 8, 7};
  for (int i = 0; i < 6; ++i) unpack(bankPicture[source[i]], order[i], PICTURE_BYTES);
}
