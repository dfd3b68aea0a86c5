// The global drawing state read by every 2D primitive and span filler, and its setters.
#pragma once

#include <cstdint>

#include "base/page.h"

constexpr int TEXTURE_TEXELS = 256 * 256;

struct DrawState {
  Page* targetPage;                                // page every primitive and filler writes into
  uint32_t colour;                                 // flat colour, RGB565 in the low half
  uint16_t materialIndex;                          // material of the face being drawn; indexes modeTable
  const uint16_t* ramp;                            // current 64-entry colour ramp
  int32_t modeTable[16];                           // drawing mode of each material 0..15
  int32_t perspective;                             // 1: perspective-correct texture fillers
  const uint16_t* textureA;                        // 256x256 RGB565: texture of the textured modes
  const uint16_t* textureATransposed;              // textureA with rows and columns swapped, or null
  const uint16_t* textureB;                        // 256x256 RGB565: texture of the keyed mode (texel 0 transparent)
  uint8_t envMap;                                  // non-zero: environment-mapped texture coordinates
  int32_t clipXMin, clipYMin, clipXMax, clipYMax;  // inclusive clip rectangle
  int32_t clipZMin, clipZMax;                      // inclusive depth range
};

// The one drawing state of the program. Its pointers start at blank static storage, never null.
extern DrawState drawState;
// Back to the state at the start, for a show that runs again in the same process.
void resetDrawState();

void setTargetPage(Page* page);
void setColour(uint32_t colour);
void setRamp(const uint16_t* ramp);
void setEnvMap(uint8_t flag);
void setClipRect(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);
void setDepthRange(int32_t zMin, int32_t zMax);
// transposed: the same texels with rows and columns swapped (texel u, v at row u, column v), or
// null; the affine mappers read it where a span runs down the texture more than across it.
void setTextureA(const uint16_t* texture, const uint16_t* transposed = nullptr);
void setTextureB(const uint16_t* texture);
void setPerspective(int32_t flag);
void setMaterialMode(int32_t mode, int material);  // value first, index second
