// The runs of drawAALine after its first pixel pair, as plain functions of their inputs, so that
// the console build's ARM loops (aaruns_arm.S) can stand in for them and be checked against them.
#pragma once

#include <cstdint>

#include "base/page.h"

// The columns after the first of a mostly horizontal line, from pixel p on row `row`: each column's
// pixel and the one below share the ramp by the row fraction acc (12 bits), the larger share on
// the side the line moves to; a carry of the fraction moves one row, down with kDown.
template <bool kDown>
void horizontalRun(uint16_t* p, int32_t row, int32_t columns, int32_t acc, int32_t f, const uint16_t* ramp) {
  for (; columns > 0; --columns) {
    ++p;
    if (acc >= 4096) {
      acc &= 4095;
      row += kDown ? 1 : -1;
      p += kDown ? PAGE_WIDTH : -PAGE_WIDTH;
    }
    const int32_t i = (acc >> 6) & 63;
    p[0] = ramp[kDown ? 63 - i : i];
    if (row + 1 < PAGE_HEIGHT) p[PAGE_WIDTH] = ramp[kDown ? i : 63 - i];
    acc += f;
  }
}

// The rows after the first of a mostly vertical line, from pixel p in column x: the pixel and its
// right neighbour (dropped from column `last` on) share the ramp; a carry moves one column right.
// Returns the column reached.
template <bool kDown>
int32_t verticalRun(uint16_t* p, int32_t x, int32_t last, int32_t rows, int32_t acc, int32_t f, const uint16_t* ramp) {
  for (; rows > 0; --rows) {
    p += kDown ? PAGE_WIDTH : -PAGE_WIDTH;
    if (acc >= 4096) {
      acc &= 4095;
      ++x;
      ++p;
    }
    const int32_t i = (acc >> 6) & 63;
    p[0] = ramp[63 - i];
    if (x < last) p[1] = ramp[i];
    acc += f;
  }
  return x;
}

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (aaruns_arm.S), pixel for pixel.
extern "C" {
void horizontalRunDownArm(uint16_t* p, int32_t row, int32_t columns, int32_t acc, int32_t f, const uint16_t* ramp);
void horizontalRunUpArm(uint16_t* p, int32_t row, int32_t columns, int32_t acc, int32_t f, const uint16_t* ramp);
int32_t verticalRunDownArm(uint16_t* p, int32_t x, int32_t last, int32_t rows, int32_t acc, int32_t f,
                           const uint16_t* ramp);
int32_t verticalRunUpArm(uint16_t* p, int32_t x, int32_t last, int32_t rows, int32_t acc, int32_t f,
                         const uint16_t* ramp);
}
#endif

// The ones the show calls: the ARM runs in the console build, the portable ones elsewhere.
template <bool kDown>
inline void horizontalRunFast(uint16_t* p, int32_t row, int32_t columns, int32_t acc, int32_t f, const uint16_t* ramp) {
#ifdef AFTERGLOW_ARM_ASM
  if constexpr (kDown) horizontalRunDownArm(p, row, columns, acc, f, ramp);
  else horizontalRunUpArm(p, row, columns, acc, f, ramp);
#else
  horizontalRun<kDown>(p, row, columns, acc, f, ramp);
#endif
}
template <bool kDown>
inline int32_t verticalRunFast(uint16_t* p, int32_t x, int32_t last, int32_t rows, int32_t acc, int32_t f,
                               const uint16_t* ramp) {
#ifdef AFTERGLOW_ARM_ASM
  if constexpr (kDown) return verticalRunDownArm(p, x, last, rows, acc, f, ramp);
  else return verticalRunUpArm(p, x, last, rows, acc, f, ramp);
#else
  return verticalRun<kDown>(p, x, last, rows, acc, f, ramp);
#endif
}
