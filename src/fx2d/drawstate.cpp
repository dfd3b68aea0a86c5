/*
 * Holds the one drawState record from which the drawing code takes its target page and
 * palette-independent settings. Each setter overwrites its own fields, and a value stays in force
 * until it is set again or resetDrawState restores them all. Pointers are stored without copying
 * what they point to, so those buffers must outlive their use.
 */
#include "fx2d/drawstate.h"

namespace {
Page blankPage;
uint16_t blankTexture[TEXTURE_TEXELS];
uint16_t blankRamp[64];

constexpr DrawState AT_START = {
    .targetPage = &blankPage,
    .colour = 0,
    .materialIndex = 0,
    .ramp = blankRamp,
    .modeTable = {},
    .perspective = 0,
    .textureA = blankTexture,
    .textureATransposed = nullptr,
    .textureB = blankTexture,
    .envMap = 0,
    .clipXMin = 0,
    .clipYMin = 0,
    .clipXMax = 319,
    .clipYMax = 239,
    .clipZMin = -50000,
    .clipZMax = 50000,
};

}  // namespace

// Initialised from a constant, so it is ready before any run-time initialiser.
DrawState drawState = AT_START;

void resetDrawState() { drawState = AT_START; }

void setTargetPage(Page* page) { drawState.targetPage = page; }
// Keeps the low 16 bits: 0x12345 becomes 0x2345.
void setColour(uint32_t colour) { drawState.colour = colour & 0xFFFF; }
void setRamp(const uint16_t* ramp) { drawState.ramp = ramp; }
void setEnvMap(uint8_t flag) { drawState.envMap = flag; }
void setClipRect(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax) {
  drawState.clipXMin = xMin;
  drawState.clipYMin = yMin;
  drawState.clipXMax = xMax;
  drawState.clipYMax = yMax;
}
void setDepthRange(int32_t zMin, int32_t zMax) {
  drawState.clipZMin = zMin;
  drawState.clipZMax = zMax;
}
// Set as a pair, so a transposed copy never outlasts its texture.
void setTextureA(const uint16_t* texture, const uint16_t* transposed) {
  drawState.textureA = texture;
  drawState.textureATransposed = transposed;
}
void setTextureB(const uint16_t* texture) { drawState.textureB = texture; }
void setPerspective(int32_t flag) { drawState.perspective = flag; }
void setMaterialMode(int32_t mode, int material) {
  // Materials outside 0..15 are ignored.
  if (material >= 0 && material < 16) drawState.modeTable[material] = mode;
}
