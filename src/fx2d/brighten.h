// brightenPage's tables and pixel loop, apart from the page effects, so that the console build's
// ARM loop can be checked against the portable one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/armlayout.h"

// Red and green of each pixel by its top 11 bits, and the blue of both pixels of a 32-bit word
// by one look-up of their two 5-bit blues, so a word costs three look-ups instead of six clamped
// channels. One record, so that a loop reaches both tables from one base.
struct BrightenTables {
  uint32_t blues[1024];     // index low blue | high blue << 5; entry low blue' | high blue' << 16
  uint16_t redGreen[2048];  // halves, so that both tables take 8 KiB of the cache, not 12
  uint32_t amount;          // the amount the tables hold; 0 = none yet
};
static_assert(offsetof(BrightenTables, blues) == 0 && offsetof(BrightenTables, redGreen) == ASM_BRIGHTEN_RED_GREEN);

// The tables for this amount (not 0), made anew only when it changes: each channel gains the
// amount (red and blue half of it) and stops at its top.
const BrightenTables& brightenTables(uint16_t amount);

// n pixels (a multiple of 8) from src through the tables to dst, which may be src itself. Both
// 32-bit aligned.
void brightenPixels(const uint16_t* src, uint16_t* dst, int n, const BrightenTables& t);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (brighten_arm.S), pixel for pixel.
extern "C" void brightenPixelsArm(const uint16_t* src, uint16_t* dst, int n, const BrightenTables* t);
#endif

// The one the show calls: the ARM loop in the console build, the portable one elsewhere.
inline void brightenPixelsFast(const uint16_t* src, uint16_t* dst, int n, const BrightenTables& t) {
#ifdef AFTERGLOW_ARM_ASM
  brightenPixelsArm(src, dst, n, &t);
#else
  brightenPixels(src, dst, n, t);
#endif
}
