// The whole-page indexed blit's pixel loop (blitPageIndexed's), apart from the blit, so that the
// console build's ARM loop can stand in for the portable one and be checked against it.
#pragma once

#include <cstdint>

// n pixels (a multiple of 8) from the indices at s through wide (256 palette entries widened to
// 32 bits) to d, which is 32-bit aligned.
void indexPixels(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (indexpixels_arm.S), pixel for pixel.
extern "C" void indexPixelsArm(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide);
#endif

// The one the show calls: the ARM loop in the console build, the portable one elsewhere.
inline void indexPixelsFast(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide) {
#ifdef AFTERGLOW_ARM_ASM
  indexPixelsArm(s, d, n, wide);
#else
  indexPixels(s, d, n, wide);
#endif
}
