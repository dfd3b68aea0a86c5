// The rows of an unclipped textured triangle (the hot loop of fillTextured and fillTexturedKeyed),
// its two halves in one plain record, so that the console build's ARM loops can stand in for the
// portable ones and be checked against them, and a small triangle is one call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/armlayout.h"
#include "base/tables.h"
#include "raster/polyjob.h"
#include "raster/texfill.h"

struct TexturedRows {
  int32_t left, right;  // the edges in 24.8 page columns, moved on a row after each row
  uint32_t u, v;        // 16.16 texture position at the left edge, moved on likewise
  int32_t leftStep, rightStep;
  uint32_t rowDu, rowDv;    // the left edge's texture steps a row
  uint16_t* end;            // one row past the last (a page row pointer)
  uint32_t du8, dv;         // steps along a row: u's shifted left by 8, v's
  const uint16_t* texture;  // 256 x 256 texels
  // The second half, when end2 is not null: the rows from end up to end2 with these steps, the
  // left edge starting again at restart with u2, v2 (restartLeft), or else the right edge.
  int32_t leftStep2, rightStep2;
  uint32_t rowDu2, rowDv2;
  uint16_t* end2;
  int32_t restart;
  uint32_t u2, v2;
  int32_t restartLeft;
};
// The ARM loop's view (its pointers are 4 bytes; a 64-bit build has the fields after one further on).
static_assert(offsetof(TexturedRows, leftStep) == ASM_TEXTURED_ROWS_STEPS &&
              offsetof(TexturedRows, end) == ASM_TEXTURED_ROWS_STEPS + 16 &&
              ASM_TEXTURED_ROWS_ALONG == ASM_TEXTURED_ROWS_STEPS + 20 &&
              offsetof(TexturedRows, du8) == ASM_TEXTURED_ROWS_STEPS + 16 + sizeof(uint16_t*) &&
              offsetof(TexturedRows, texture) == offsetof(TexturedRows, du8) + 8 &&
              offsetof(TexturedRows, leftStep2) == ASM_TEXTURED_ROWS_SECOND - 8 + 2 * sizeof(uint16_t*) &&
              offsetof(TexturedRows, end2) == offsetof(TexturedRows, leftStep2) + 16 &&
              offsetof(TexturedRows, restart) == offsetof(TexturedRows, end2) + sizeof(uint16_t*) &&
              offsetof(TexturedRows, restartLeft) == offsetof(TexturedRows, restart) + 12);

// The rows from row up to s.end, then those of the second half: in each, columns left >> 8 ..
// right >> 8 (from column 0 when the left edge lies left of it, the pixels kept taking the texels
// they had; nothing when the right edge is left of the left) take the texel of u << 8, v stepped
// by du8, dv. left, right, u and v are left as they stand after the last row.
void fillTexturedRows(uint16_t* row, TexturedRows& s);
// The same, except that a texel of 0 is not stored (the pixel keeps what it had).
void fillTexturedKeyedRows(uint16_t* row, TexturedRows& s);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (texrows_arm.S), pixel for pixel.
extern "C" void fillTexturedRowsArm(uint16_t* row, TexturedRows* s);
extern "C" void fillTexturedKeyedRowsArm(uint16_t* row, TexturedRows* s);

// fillTexturedOnPage (texfill.h) for the three corners, the page and textureA with its transposed
// copy (or null), set up in ARMv4T code too and drawn by fillTexturedRowsArm: the same pixels. It
// returns 0, drawing nothing, where that set-up divides (twice the area SMALL_DIVISORS or more).
extern "C" int fillTexturedJobArm(const JobVertex* corners, uint16_t* page, const uint16_t* texture,
                                  const uint16_t* transposed);
#endif
static_assert(sizeof(JobVertex) == ASM_JOB_VERTEX_BYTES && offsetof(JobVertex, u) == ASM_JOB_VERTEX_U &&
              offsetof(JobVertex, v) == ASM_JOB_VERTEX_U + 4 && offsetof(JobVertex, y) == 4 &&
              RECIPROCAL_CENTRE == ASM_RECIPROCAL_CENTRE);

// The ones the show calls: the ARM loops in the console build, the portable ones elsewhere.
inline void fillTexturedRowsFast(uint16_t* row, TexturedRows& s) {
#ifdef AFTERGLOW_ARM_ASM
  fillTexturedRowsArm(row, &s);
#else
  fillTexturedRows(row, s);
#endif
}
// The one fillTextured calls for a job with every corner on the page: the ARM set-up in the
// console build (the portable one where that divides), the portable one elsewhere.
inline void fillTexturedOnPageFast() {
#ifdef AFTERGLOW_ARM_ASM
  if (fillTexturedJobArm(polyJob.v, drawState.targetPage->pixels, drawState.textureA, drawState.textureATransposed))
    return;
#endif
  fillTexturedOnPage();
}
inline void fillTexturedKeyedRowsFast(uint16_t* row, TexturedRows& s) {
#ifdef AFTERGLOW_ARM_ASM
  fillTexturedKeyedRowsArm(row, &s);
#else
  fillTexturedKeyedRows(row, s);
#endif
}
