// The run-time tables prepared from the asset bank at start-up: palettes, shade tables, textures,
// pictures, brightness images and their ramps, band and strip images, vertex-animation tables.
// (The camera paths are the engine's: prepareCameraPaths.)
// All tables are static; prepareAssets and decodePictures write them once, and afterwards only
// textureCircuit, textureBrushedScreen (parts 3 and 6), textureCaptions (part set-up) and
// logoRamp (part 10) change.
#pragma once

#include <cstdint>

#include "fx2d/animrecipe.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"

constexpr int PALETTE_SLOTS = 14;
constexpr int SHADE_TABLES = 14;
constexpr int TEXTURES = 10;
constexpr int PICTURE_BYTES = PICTURE_WIDTH * PICTURE_HEIGHT;
constexpr int PANORAMA_WIDTH = 640, PANORAMA_HEIGHT = 320, PANORAMA_BYTES = PANORAMA_WIDTH * PANORAMA_HEIGHT;

// The palette slots, named for what the generator draws in them: slot k colours texture k (0..5,
// and the tinted copies of 0 and 2), picture k (6..12) or the panorama (13); shade table k is its
// palette at 64 levels.
enum AssetSlot : int {
  SLOT_HULL,            // riveted hull panels with a mirror
  SLOT_VEINS,           // glowing veins between dark cells
  SLOT_MARBLE,          // bright marble
  SLOT_CIRCUIT,         // a circuit panel round a monitor (part 3's live screen)
  SLOT_SCALES,          // a creature's scales
  SLOT_BRUSHED_SCREEN,  // metal round a framed screen (part 6's live screen) and a panelled back
  SLOT_ECLIPSE,         // the eclipse
  SLOT_CAUSTICS,        // caustics of sunlight in amber shallows
  SLOT_CHROME_SPHERES,  // chrome spheres over a mirror floor
  SLOT_SUNSET,          // the sun setting over the sea
  SLOT_JULIA,           // a Julia set
  SLOT_NEBULA,          // a nebula
  SLOT_DUSK,            // mountains under a burning dusk
  SLOT_PANORAMA,        // aurora curtains over stars
};

// Palette slot k: palette k of the bank.
extern uint16_t paletteSlots[PALETTE_SLOTS][PALETTE_ENTRIES];

// Fourteen shade tables in one array, table k right after table k - 1, so that level 64 + j of
// table k is level j of table k + 1.
extern uint16_t shadeTables[SHADE_TABLES * SHADE_TABLE_ENTRIES];
inline const uint16_t* shadeTable(int slot) { return shadeTables + slot * SHADE_TABLE_ENTRIES; }

// The 256-entry palette of `level` of shade table `table`. Levels above 63 read on into the
// following tables; a level past the last table's level 63 is held at that last level.
inline const uint16_t* shadeLevel(int table, int level) {
  int k = table * SHADE_LEVELS + level;
  k = k < 0 ? 0 : (k > SHADE_TABLES * SHADE_LEVELS - 1 ? SHADE_TABLES * SHADE_LEVELS - 1 : k);
  return shadeTables + k * PALETTE_ENTRIES;
}

// Textures 0..9, 256x256 RGB565 each: 0..5 from the bank's index images through palettes 0..5,
// then tinted copies, then the captions part 6 paints at its set-up.
extern uint16_t textures[TEXTURES][TEXTURE_TEXELS];
inline constexpr uint16_t* textureHull = textures[0];
inline constexpr uint16_t* textureVeins = textures[1];
inline constexpr uint16_t* textureMarble = textures[2];
inline constexpr uint16_t* textureCircuit = textures[3];
inline constexpr uint16_t* textureScales = textures[4];
inline constexpr uint16_t* textureBrushedScreen = textures[5];
inline constexpr uint16_t* textureHullCold = textures[6];    // red and blue swapped, darkened
inline constexpr uint16_t* textureHullWarm = textures[7];    // more red and green, less blue
inline constexpr uint16_t* textureMarbleDark = textures[8];  // darkened
inline constexpr uint16_t* textureCaptions = textures[9];
// textureMarble with rows and columns swapped: most of part 2's spans run down its texture, and
// through this copy they read along texture rows, a cache line holding sixteen of their texels.
extern uint16_t textureMarbleTransposed[TEXTURE_TEXELS];

// The raw 256x256 index image textureVeins is made from (part 1 draws its tunnel from it).
extern const uint8_t* textureIndexVeins;

// 320x240 indexed pictures 6..12 of the bank (palette slots SLOT_ECLIPSE..SLOT_DUSK):
// pictureEclipse by prepareAssets, the others by decodePictures.
extern uint8_t pictureEclipse[PICTURE_BYTES];
extern uint8_t pictureCaustics[PICTURE_BYTES];
extern uint8_t pictureChromeSpheres[PICTURE_BYTES];
extern uint8_t pictureSunset[PICTURE_BYTES];
extern uint8_t pictureJulia[PICTURE_BYTES];
extern uint8_t pictureNebula[PICTURE_BYTES];
extern uint8_t pictureDusk[PICTURE_BYTES];
// 640x320 indexed, palette slot SLOT_PANORAMA.
extern uint8_t panorama[PANORAMA_BYTES];

// Brightness images (values 0..62, drawn through a 64-entry caption ramp).
constexpr int LONG_STRIP_WIDTH = 2048, LONG_STRIP_HEIGHT = 16;
constexpr int LOGO_WIDTH = 310, LOGO_HEIGHT = 63;
constexpr int CAPTION_WIDTH = 724, CAPTION_HEIGHT = 17;
constexpr int STRIP_WIDTH = 360, STRIP_HEIGHT = 20;
constexpr int THIN_STRIP_WIDTH = 360, THIN_STRIP_HEIGHT = 6;
constexpr int WIDE_STRIP_WIDTH = 360, WIDE_STRIP_HEIGHT = 20;
extern uint8_t longStrip[LONG_STRIP_WIDTH * LONG_STRIP_HEIGHT];
extern uint8_t logoImage[LOGO_WIDTH * LOGO_HEIGHT];
// captionStrip and thinStrip carry one blank row after their image: the part 10 ticker at its
// last position and part 4's reversed strip read a few bytes past the last row, which then draw
// nothing instead of reading outside the table.
extern uint8_t captionStrip[CAPTION_WIDTH * (CAPTION_HEIGHT + 1)];
extern uint8_t stripImage[STRIP_WIDTH * STRIP_HEIGHT];
extern uint8_t thinStrip[THIN_STRIP_WIDTH * (THIN_STRIP_HEIGHT + 1)];
extern uint8_t wideStrip[WIDE_STRIP_WIDTH * WIDE_STRIP_HEIGHT];

extern uint16_t tickerRamp[RAMP_ENTRIES];           // longStrip (part 7's ticker)
extern uint16_t logoRamp[RAMP_ENTRIES];             // logoImage; rebuilt every frame of part 10
extern uint16_t closingTickerRamp[RAMP_ENTRIES];    // captionStrip (part 10)
extern uint16_t scrollerRamp[RAMP_ENTRIES];         // scrollStrip (part 2), thinStrip (part 4)
extern uint16_t screenScrollerRamp[RAMP_ENTRIES];   // scrollStrip (part 3)
extern uint16_t screenCaptionRamp[RAMP_ENTRIES];    // thinStrip, captionStrip (part 6)
extern uint16_t screenWideStripRamp[RAMP_ENTRIES];  // wideStrip (part 6)

extern uint16_t captionPalette[PALETTE_ENTRIES];  // palette of the raw caption image
extern uint16_t bandPalette[PALETTE_ENTRIES];     // palette of bandImage and bandImageFlipped

// stripImage with every row written twice side by side.
constexpr int SCROLL_STRIP_WIDTH = 720, SCROLL_STRIP_HEIGHT = 20;
extern uint8_t scrollStrip[SCROLL_STRIP_WIDTH * SCROLL_STRIP_HEIGHT];
// The 320x26 band picture, each row twice side by side, its last row repeated down to row 31;
// bandImageFlipped row j is bandImage row 30 - j.
constexpr int BAND_WIDTH = 640, BAND_HEIGHT = 32, BAND_FLIPPED_HEIGHT = 31;
extern uint8_t bandImage[BAND_WIDTH * BAND_HEIGHT];
extern uint8_t bandImageFlipped[BAND_WIDTH * BAND_FLIPPED_HEIGHT];

// Vertex-animation tables: frames of (x, y, z) int16 per vertex, frame after frame
// (frame k of a table of n vertices starts at value k * 3n), as fx2d/animrecipe.h makes them.
extern int16_t animPart1[animrecipe::PART1.values()];
extern int16_t animPart2[animrecipe::PART2.values()];
extern int16_t animPart4Body[animrecipe::PART4_BODY.values()];
extern int16_t animPart4A[animrecipe::PART4A.values()];
extern int16_t animPart4B[animrecipe::PART4B.values()];
extern int16_t animPart4C[animrecipe::PART4C.values()];
extern int16_t animPart5[animrecipe::PART5.values()];
extern int16_t animPart7[animrecipe::PART7.values()];
extern int16_t animPart8[animrecipe::PART8.values()];

// One table with its size: what the timeline steps through.
struct VertexAnimation {
  int16_t* table;
  int32_t vertices, frames;
  const int16_t* frame(int32_t k) const { return table + 3 * vertices * k; }
};
constexpr VertexAnimation animation(int16_t* table, const AnimRecipe& r) { return {table, r.vertices, r.frames()}; }
inline constexpr VertexAnimation ANIM_PART1 = animation(animPart1, animrecipe::PART1);
inline constexpr VertexAnimation ANIM_PART2 = animation(animPart2, animrecipe::PART2);
inline constexpr VertexAnimation ANIM_PART4_BODY = animation(animPart4Body, animrecipe::PART4_BODY);
inline constexpr VertexAnimation ANIM_PART4A = animation(animPart4A, animrecipe::PART4A);
inline constexpr VertexAnimation ANIM_PART4B = animation(animPart4B, animrecipe::PART4B);
inline constexpr VertexAnimation ANIM_PART4C = animation(animPart4C, animrecipe::PART4C);
inline constexpr VertexAnimation ANIM_PART5 = animation(animPart5, animrecipe::PART5);
inline constexpr VertexAnimation ANIM_PART7 = animation(animPart7, animrecipe::PART7);
inline constexpr VertexAnimation ANIM_PART8 = animation(animPart8, animrecipe::PART8);

// Builds every table above except pictureCaustics..12. Runs once at start-up.
void prepareAssets();
// Unpacks pictureDusk, pictureSunset, pictureNebula, pictureJulia, pictureChromeSpheres, pictureCaustics, in this
// order.
void decodePictures();
