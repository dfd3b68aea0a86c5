/*
 * Turns the asset bank's packed and raw bytes into static tables of fixed size. Fixed-size assets
 * pass through sized and packed ones through unpack, so the later steps can count on full-length
 * input. Within prepareAssets the order carries the data: palettes come before the textures and
 * shade tables made from them, base textures before their tinted copies, and stripImage before the
 * strip that doubles it. decodePictures fills the six remaining pictures on its own and reads none
 * of those tables.
 */
#include "fx2d/assets.h"

#include <cstring>

#include "fx2d/bank.h"
#include "fx2d/unpack.h"

uint16_t paletteSlots[PALETTE_SLOTS][PALETTE_ENTRIES];
uint16_t shadeTables[SHADE_TABLES * SHADE_TABLE_ENTRIES];
uint16_t textures[TEXTURES][TEXTURE_TEXELS];
uint16_t textureMarbleTransposed[TEXTURE_TEXELS];

// Each picture on a cache line, so that a whole-page blit reads it a line a turn.
alignas(32) uint8_t pictureEclipse[PICTURE_BYTES];
alignas(32) uint8_t pictureCaustics[PICTURE_BYTES];
alignas(32) uint8_t pictureChromeSpheres[PICTURE_BYTES];
alignas(32) uint8_t pictureSunset[PICTURE_BYTES];
alignas(32) uint8_t pictureJulia[PICTURE_BYTES];
alignas(32) uint8_t pictureNebula[PICTURE_BYTES];
alignas(32) uint8_t pictureDusk[PICTURE_BYTES];
uint8_t panorama[PANORAMA_BYTES];

uint8_t longStrip[LONG_STRIP_WIDTH * LONG_STRIP_HEIGHT];
uint8_t logoImage[LOGO_WIDTH * LOGO_HEIGHT];
uint8_t captionStrip[CAPTION_WIDTH * (CAPTION_HEIGHT + 1)];
uint8_t stripImage[STRIP_WIDTH * STRIP_HEIGHT];
uint8_t thinStrip[THIN_STRIP_WIDTH * (THIN_STRIP_HEIGHT + 1)];
uint8_t wideStrip[WIDE_STRIP_WIDTH * WIDE_STRIP_HEIGHT];

uint16_t tickerRamp[RAMP_ENTRIES];
uint16_t logoRamp[RAMP_ENTRIES];
uint16_t closingTickerRamp[RAMP_ENTRIES];
uint16_t scrollerRamp[RAMP_ENTRIES];
uint16_t screenScrollerRamp[RAMP_ENTRIES];
uint16_t screenCaptionRamp[RAMP_ENTRIES];
uint16_t screenWideStripRamp[RAMP_ENTRIES];
uint16_t captionPalette[PALETTE_ENTRIES];
uint16_t bandPalette[PALETTE_ENTRIES];

uint8_t scrollStrip[SCROLL_STRIP_WIDTH * SCROLL_STRIP_HEIGHT];
uint8_t bandImage[BAND_WIDTH * BAND_HEIGHT];
uint8_t bandImageFlipped[BAND_WIDTH * BAND_FLIPPED_HEIGHT];

// Each table takes its length from the recipe later passed to buildAnimTable: PART1 gives 2 * 40 =
// 80 frames of 194 vertices, so 46,560 values. Building a table with a larger recipe would write
// past its end.
int16_t animPart1[animrecipe::PART1.values()];
int16_t animPart2[animrecipe::PART2.values()];
int16_t animPart4Body[animrecipe::PART4_BODY.values()];
int16_t animPart4A[animrecipe::PART4A.values()];
int16_t animPart4B[animrecipe::PART4B.values()];
int16_t animPart4C[animrecipe::PART4C.values()];
int16_t animPart5[animrecipe::PART5.values()];
int16_t animPart7[animrecipe::PART7.values()];
int16_t animPart8[animrecipe::PART8.values()];

namespace {

constexpr int TEXTURE_INDEX_BYTES = 256 * 256;

const uint8_t zeros[TEXTURE_INDEX_BYTES] = {};  // stands in for an asset shorter than its format
const uint8_t* const noIndexImage = zeros;

uint8_t indexImageA[TEXTURE_INDEX_BYTES];  // unpacked index image of textureHull
uint8_t indexImageB[TEXTURE_INDEX_BYTES];  // unpacked index image of textureCircuit
// Holds a palette only for the length of one brightnessImage call; the next call overwrites it.
uint16_t scratchPalette[PALETTE_ENTRIES];

// The asset's bytes when it holds at least `bytes` (at most 65,536), else zeros: every
// preparation step reads a fixed size.
const uint8_t* sized(const BankAsset& asset, uint32_t bytes) {
  // All or nothing: an asset one byte short yields zeros throughout, not its partial data. The
  // result points into the bank itself, not at a copy.
  return asset.data && asset.size >= bytes ? asset.data : zeros;
}

void unpack(const BankAsset& asset, uint8_t* destination, uint32_t length) {
  // A null asset is passed on with length 0, whatever its size field says.
  unpackImage(asset.data, asset.data ? asset.size : 0, destination, length);
}

void makeTexture(int k) {
  const uint8_t* index;
  // Textures 0 and 3 are stored packed, so their asset size says nothing about the 65,536 bytes
  // they expand to; the others are raw and can be checked by size.
  if (k == 0 || k == 3) {
    uint8_t* image = k == 0 ? indexImageA : indexImageB;
    unpack(bankTextureIndex[k], image, TEXTURE_INDEX_BYTES);
    index = image;
  } else {
    index = sized(bankTextureIndex[k], TEXTURE_INDEX_BYTES);
  }
  expandIndexed(index, paletteSlots[k], textures[k]);
}

// A vertex-animation table from its key frames in the bank.
void buildAnimTable(int16_t* table, const BankAsset* keyAssets, const AnimRecipe& r) {
  // Room for four keys, the largest keyCount among the recipes; a recipe with more needs a larger
  // array.
  const uint8_t* keys[4];
  for (int32_t k = 0; k < r.keyCount; ++k) keys[k] = sized(keyAssets[k], static_cast<uint32_t>(r.vertices) * 8);
  // Blending comes first and scaling then works in place on the finished frames. scaleFrames
  // counts vertices, not values: PART7 has 64 frames * 114 vertices = 7,296. There a blended z of
  // 64 becomes 64 * 25 >> 6 = 25, then 1080 with the offset.
  expandKeyFrames(keys, r.keyCount, r.vertices, r.framesPerStep, table);
  scaleFrames(table, r.frames() * r.vertices, r.multiplier, r.shift, r.offsetX, r.offsetY, r.offsetZ);
}

// Brightness image of a raw indexed image of the bank through a palette of the bank.
void brightnessImage(const BankAsset& image, const BankAsset& palette, uint8_t* out, int32_t pixels) {
  loadPalette(sized(palette, PALETTE_BYTES), scratchPalette);
  brightnessMap(sized(image, static_cast<uint32_t>(pixels)), scratchPalette, out, pixels);
}

}  // namespace

const uint8_t* textureIndexVeins = noIndexImage;

void prepareAssets() {
  for (int k = 0; k < 6; ++k) {
    // Must precede the next two calls, which both read this slot.
    loadPalette(sized(bankPalette[k], PALETTE_BYTES), paletteSlots[k]);
    buildShadeTable(paletteSlots[k], shadeTables + k * SHADE_TABLE_ENTRIES);
    makeTexture(k);
  }
  // Still points into the bank after start-up, so the bank's data has to stay in place.
  textureIndexVeins = sized(bankTextureIndex[1], TEXTURE_INDEX_BYTES);
  for (int k = 6; k < 14; ++k) {
    loadPalette(sized(bankPalette[k], PALETTE_BYTES), paletteSlots[k]);
    buildShadeTable(paletteSlots[k], shadeTables + k * SHADE_TABLE_ENTRIES);
  }

  // Tinted variants; textureMarbleDark is taken from textureMarble before textureMarble's own tint.
  copyTexels(textureHull, textureHullCold, TEXTURE_TEXELS);
  tintColours(textureHullCold, -3, -9, 3, 1, TEXTURE_TEXELS);
  // Works on the result of the tint before it, so the two shifts add up on the same texels.
  tintColours(textureHullCold, -8, -10, 0, 0, TEXTURE_TEXELS);
  copyTexels(textureHull, textureHullWarm, TEXTURE_TEXELS);
  tintColours(textureHullWarm, 3, 10, -8, 0, TEXTURE_TEXELS);
  copyTexels(textureMarble, textureMarbleDark, TEXTURE_TEXELS);
  tintColours(textureMarbleDark, -16, -28, -6, 0, TEXTURE_TEXELS);
  // Has to stay between the dark copy above, which needs the untinted marble, and the transpose
  // below, which must carry the tint.
  tintColours(textureMarble, -7, -10, -3, 0, TEXTURE_TEXELS);
  transposeTexels(textureMarble, textureMarbleTransposed);

  buildAnimTable(animPart7, bankKeysPart7, animrecipe::PART7);
  buildAnimTable(animPart4Body, bankKeysPart4Body, animrecipe::PART4_BODY);
  buildAnimTable(animPart4A, bankKeysPart4A, animrecipe::PART4A);
  buildAnimTable(animPart4B, bankKeysPart4B, animrecipe::PART4B);
  buildAnimTable(animPart4C, bankKeysPart4C, animrecipe::PART4C);
  buildAnimTable(animPart1, bankKeysPart1, animrecipe::PART1);
  buildAnimTable(animPart8, bankKeysPart8, animrecipe::PART8);
  buildAnimTable(animPart5, bankKeysPart5, animrecipe::PART5);
  buildAnimTable(animPart2, bankKeysPart2, animrecipe::PART2);

  // At 204,800 bytes the panorama is larger than the zeros array, so sized could not stand in for
  // it.
  unpack(bankPanorama, panorama, PANORAMA_BYTES);
  unpack(bankPicture[6], pictureEclipse, PICTURE_BYTES);

  buildRamp(0x0002, 0xDF1F, tickerRamp);
  brightnessImage(bankTickerImage, bankTickerPalette, longStrip, LONG_STRIP_WIDTH * LONG_STRIP_HEIGHT);
  buildRamp(0x0001, 0x3186, logoRamp);
  brightnessImage(bankLogoImage, bankLogoPalette, logoImage, LOGO_WIDTH * LOGO_HEIGHT);
  buildRamp(0x1000, 0x838E, closingTickerRamp);
  // Loaded into its own table instead of through brightnessImage, because this palette is kept for
  // later use.
  loadPalette(sized(bankCaptionPalette, PALETTE_BYTES), captionPalette);
  // Writes 17 of the 18 rows; the last keeps its static zeros.
  brightnessMap(sized(bankCaptionImage, CAPTION_WIDTH * CAPTION_HEIGHT), captionPalette, captionStrip,
                CAPTION_WIDTH * CAPTION_HEIGHT);
  buildRamp(0x1000, 0x5A8C, scrollerRamp);
  buildRamp(0x0800, 0x724A, screenScrollerRamp);
  brightnessImage(bankStripImage, bankStripPalette, stripImage, STRIP_WIDTH * STRIP_HEIGHT);
  buildRamp(0x0003, 0xE64A, screenCaptionRamp);
  brightnessImage(bankThinStripImage, bankStripPalette, thinStrip, THIN_STRIP_WIDTH * THIN_STRIP_HEIGHT);
  buildRamp(0x1000, 0xF74E, screenWideStripRamp);
  brightnessImage(bankStripImage, bankStripPalette, wideStrip, WIDE_STRIP_WIDTH * WIDE_STRIP_HEIGHT);
  loadPalette(sized(bankBandPalette, PALETTE_BYTES), bandPalette);

  // Any 360-byte window starting at columns 0 to 360 is contiguous here and shows the whole row,
  // rotated.
  for (int r = 0; r < SCROLL_STRIP_HEIGHT; ++r) {
    std::memcpy(scrollStrip + r * SCROLL_STRIP_WIDTH, stripImage + r * STRIP_WIDTH, STRIP_WIDTH);
    std::memcpy(scrollStrip + r * SCROLL_STRIP_WIDTH + STRIP_WIDTH, stripImage + r * STRIP_WIDTH, STRIP_WIDTH);
  }
  const uint8_t* band = sized(bankBandPicture, 320 * 26);
  for (int r = 0; r < BAND_HEIGHT; ++r) {
    // Rows 26 to 31 reuse row 25, whose bytes 8,000 to 8,319 are the last of the 8,320 requested.
    const uint8_t* row = band + (r < 25 ? r : 25) * 320;
    std::memcpy(bandImage + r * BAND_WIDTH, row, 320);
    std::memcpy(bandImage + r * BAND_WIDTH + 320, row, 320);
  }
  // Needs bandImage complete. Flipped rows 0 to 5 all show the picture's last row, as they come
  // from rows 30 down to 25; row 31 is not used.
  for (int j = 0; j < BAND_FLIPPED_HEIGHT; ++j)
    std::memcpy(bandImageFlipped + j * BAND_WIDTH, bandImage + (30 - j) * BAND_WIDTH, BAND_WIDTH);
}

void decodePictures() {
  uint8_t* const order[6] = {pictureDusk,  pictureSunset,        pictureNebula,
                             pictureJulia, pictureChromeSpheres, pictureCaustics};
  // Bank numbers, paired by position with the destinations above: 12 goes to pictureDusk, 7 to
  // pictureCaustics. Reordering one list means reordering the other. Number 6 is absent because
  // prepareAssets unpacks it.
  const int source[6] = {12, 9, 11, 10, 8, 7};
  for (int i = 0; i < 6; ++i) unpack(bankPicture[source[i]], order[i], PICTURE_BYTES);
}
