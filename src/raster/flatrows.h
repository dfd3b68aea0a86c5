// The rows of one half of an unclipped one-colour triangle (fillFlat's loop), as one plain record,
// and the whole of such a triangle, so that the console build's ARM code can stand in for the
// portable one and be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/armlayout.h"
#include "base/page.h"
#include "fx2d/drawstate.h"

struct FlatRows {
  int32_t left, right;  // the edges in 24.8 page columns, moved on a row after each row
  int32_t leftStep, rightStep;
  uint16_t* end;    // one row past the last (a page row pointer)
  uint32_t colour;  // in the low 16 bits
};
// The ARM loop's view (its pointers are 4 bytes; a 64-bit build has the fields after one further on).
static_assert(offsetof(FlatRows, end) == ASM_FLAT_ROWS_END && ASM_FLAT_ROWS_COLOUR == ASM_FLAT_ROWS_END + 4 &&
              offsetof(FlatRows, colour) == ASM_FLAT_ROWS_END + sizeof(uint16_t*));

// The rows from row up to s.end: in each, columns left >> 8 .. right >> 8 (from column 0 when the
// left edge lies left of it; nothing when the right edge is left of the left) take the colour.
// left and right are left as they stand after the last row.
void fillFlatRows(uint16_t* row, FlatRows& s);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (flatrows_arm.S), pixel for pixel.
extern "C" void fillFlatRowsArm(uint16_t* row, FlatRows* s);
#endif

// The one the show calls: the ARM loop in the console build, the portable one elsewhere.
inline void fillFlatRowsFast(uint16_t* row, FlatRows& s) {
#ifdef AFTERGLOW_ARM_ASM
  fillFlatRowsArm(row, &s);
#else
  fillFlatRows(row, s);
#endif
}

// fillFlat with all three corners on the page: the six words sorted by row and left in 24.8, the
// triangle in drawState.colour on the target page.
void fillFlatOnPage(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (flatrows_arm.S), given the six words' addresses in that
// order, the page's pixels and the colour (low 16 bits).
extern "C" void fillFlatOnPageArm(int32_t* const corners[6], uint16_t* pixels, uint32_t colour);
#endif

// The one the show calls: the ARM code in the console build, the portable one elsewhere.
inline void fillFlatOnPageFast(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
#ifdef AFTERGLOW_ARM_ASM
  int32_t* const corners[6] = {x0, y0, x1, y1, x2, y2};
  fillFlatOnPageArm(corners, drawState.targetPage->pixels, drawState.colour);
#else
  fillFlatOnPage(x0, y0, x1, y1, x2, y2);
#endif
}
