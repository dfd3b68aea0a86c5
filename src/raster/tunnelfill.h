// The tunnels' block fills, apart from the ray casting, so that the console build's ARM routines
// can be checked against the portable ones on any grid.
#pragma once

#include <cstdint>

#include "raster/tunnel.h"

// Fills the 40 x 24 blocks between the rays of grid (RAY_ROWS x RAY_COLUMNS hits), 8 x 8 pixels
// each, the first block's top-left pixel at top in a page 320 pixels wide: each pixel is
// shadeTable's entry for its texel of texture at the level of its brightness.
void fillShadedBlocks(uint16_t* top, const RayHit* grid, const uint8_t* texture, const uint16_t* shadeTable);

// The same blocks, each pixel the texel of 256x256 RGB565 texture at its position.
void fillTexturedBlocks(uint16_t* top, const RayHit* grid, const uint16_t* texture);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (tunnelfill_arm.S), pixel for pixel.
extern "C" void fillShadedBlocksArm(uint16_t* top, const RayHit* grid, const uint8_t* texture,
                                    const uint16_t* shadeTable);
extern "C" void fillTexturedBlocksArm(uint16_t* top, const RayHit* grid, const uint16_t* texture);
#endif

// The ones the show calls: the ARM fills in the console build, the portable ones elsewhere.
inline void fillShadedBlocksFast(uint16_t* top, const RayHit* grid, const uint8_t* texture,
                                 const uint16_t* shadeTable) {
#ifdef AFTERGLOW_ARM_ASM
  fillShadedBlocksArm(top, grid, texture, shadeTable);
#else
  fillShadedBlocks(top, grid, texture, shadeTable);
#endif
}
inline void fillTexturedBlocksFast(uint16_t* top, const RayHit* grid, const uint16_t* texture) {
#ifdef AFTERGLOW_ARM_ASM
  fillTexturedBlocksArm(top, grid, texture);
#else
  fillTexturedBlocks(top, grid, texture);
#endif
}
