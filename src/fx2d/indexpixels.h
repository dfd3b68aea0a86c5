// The indexed blits' pixel loops (blitPageIndexed's, and blitPageIndexedOr's and blitViewOr's),
// apart from the blits, so that the console build's ARM loops can stand in for the portable ones
// and be checked against them.
#pragma once

#include <cstdint>

// n pixels (a multiple of 8) from the indices at s through wide (256 palette entries widened to
// 32 bits) to d, which is 32-bit aligned.
void indexPixels(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide);
// The same ORed over the pixels at d.
void indexOrPixels(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (indexpixels_arm.S), pixel for pixel.
extern "C" void indexPixelsArm(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide);
extern "C" void indexOrPixelsArm(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide);
#endif

// The one the show calls: the ARM loop in the console build, the portable one elsewhere.
inline void indexPixelsFast(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide) {
#ifdef AFTERGLOW_ARM_ASM
  indexPixelsArm(s, d, n, wide);
#else
  indexPixels(s, d, n, wide);
#endif
}
inline void indexOrPixelsFast(const uint8_t* s, uint16_t* d, int32_t n, const uint32_t* wide) {
#ifdef AFTERGLOW_ARM_ASM
  indexOrPixelsArm(s, d, n, wide);
#else
  indexOrPixels(s, d, n, wide);
#endif
}
