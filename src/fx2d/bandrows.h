// The band blend's rows (blitBandBlend's loop), apart from the blit, so that the console build's
// ARM loop can stand in for the portable one and be checked against it.
#pragma once

#include <cstdint>

// `rows` rows of 320 pixels from d (page rows 320 pixels apart), the image's rows `stride` bytes
// apart from s: a pixel whose index is not 0 becomes palette[index] ORed over the old pixel
// halved (HALF_MASK); index 0 leaves it.
void blendBandRows(uint16_t* d, const uint8_t* s, int32_t stride, int32_t rows, const uint16_t* palette);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (bandrows_arm.S), pixel for pixel.
extern "C" void blendBandRowsArm(uint16_t* d, const uint8_t* s, int32_t stride, int32_t rows, const uint16_t* palette);
#endif

// The one the show calls: the ARM loop in the console build, the portable one elsewhere.
inline void blendBandRowsFast(uint16_t* d, const uint8_t* s, int32_t stride, int32_t rows, const uint16_t* palette) {
#ifdef AFTERGLOW_ARM_ASM
  blendBandRowsArm(d, s, stride, rows, palette);
#else
  blendBandRows(d, s, stride, rows, palette);
#endif
}
