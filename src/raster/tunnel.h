// Ray-grid tunnels: one ray per corner of an 8x8 block is turned by a matrix and met with a tube;
// the 40 x 24 blocks between the 41 x 25 rays are filled by interpolation, 320 x 192 pixels.
#pragma once

#include <cstdint>

#include "base/armlayout.h"
#include "base/fixedpoint.h"

constexpr int RAY_COLUMNS = 41;
constexpr int RAY_ROWS = 25;
constexpr int TUNNEL_ROWS = 192;  // page rows covered, from firstRow
constexpr int TUNNEL_LAST_FIRST_ROW = 48;

// One ray's hit: texture position u, v and brightness s, all 8.8.
struct RayHit {
  int32_t u, v, s;
};
static_assert(sizeof(RayHit) == ASM_RAY_STRIDE && RAY_COLUMNS == ASM_RAY_COLUMNS &&
              ASM_BLOCK_COLUMNS == RAY_COLUMNS - 1 && ASM_BLOCK_ROWS == RAY_ROWS - 1);

// Scratch of both effects, rewritten on every call: ray (i, j) at index j * RAY_COLUMNS + i.
extern RayHit rayGrid[RAY_ROWS * RAY_COLUMNS];

// Draws the tunnel with a 256x256 RGB565 texture into rows firstRow..firstRow + 191 of the target
// page, and makes the texture drawState.textureA. uOffset (whole texels) is added to every ray's
// column. firstRow must be 0..48; any other value draws nothing.
void drawTunnel(Mat4 matrix, const uint16_t* texture, int32_t uOffset, int32_t firstRow);

// The same with a 256x256 texture of colour indices, each pixel taken from shadeTable at the
// level of its brightness (levels 1 to 32: far is dark).
void drawTunnelShaded(Mat4 matrix, const uint8_t* texture, const uint16_t* shadeTable, int32_t uOffset,
                      int32_t firstRow);
