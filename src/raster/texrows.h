// The rows of one half of an unclipped textured triangle (fillTextured's hot loop), as one plain
// record, so that the console build's ARM loop can stand in for the portable one and be checked
// against it.
#pragma once

#include <cstdint>

struct TexturedRows {
  int32_t left, right;  // the edges in 24.8 page columns, moved on a row after each row
  uint32_t u, v;        // 16.16 texture position at the left edge, moved on likewise
  int32_t leftStep, rightStep;
  uint32_t rowDu, rowDv;    // the left edge's texture steps a row
  uint16_t* end;            // one row past the last (a page row pointer)
  uint32_t du8, dv;         // steps along a row: u's shifted left by 8, v's
  const uint16_t* texture;  // 256 x 256 texels
};

// The rows from row up to s.end: in each, columns left >> 8 .. right >> 8 (from column 0 when the
// left edge lies left of it, the pixels kept taking the texels they had; nothing when the right
// edge is left of the left) take the texel of u << 8, v stepped by du8, dv. left, right, u and v
// are left as they stand after the last row.
void fillTexturedRows(uint16_t* row, TexturedRows& s);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (texrows_arm.S), pixel for pixel.
extern "C" void fillTexturedRowsArm(uint16_t* row, TexturedRows* s);
#endif
