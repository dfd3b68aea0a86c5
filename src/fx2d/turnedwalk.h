// The walk every quarter-turned blit shares: the target row by row, target column i reading source
// row i, so each column steps down the source by its stride; each target row starts one source
// column on (kSourceStep +1) or back (-1). The pixel rule decides what a target pixel becomes.
#pragma once

#include <cstdint>

#include "fx2d/blit.h"

// rule(v, old): the target pixel for source index v over the pixel it replaces.
template <int kTargetRow, int kSourceStep, class Rule>
inline void walkTurned(uint16_t* d, const uint8_t* s, int32_t width, int32_t stride, int32_t rows, Rule rule) {
  for (int32_t n = 0; n < rows; ++n) {
    const uint8_t* col = s;
    for (int32_t i = 0; i < width; ++i) {
      d[i] = rule(*col, d[i]);
      col += stride;
    }
    d += kTargetRow;
    s += kSourceStep;
  }
}

// The rule of every turned blit so far: half-background through a palette, index 0 transparent.
struct HalfKeyedRule {
  const uint16_t* palette;
  uint16_t operator()(uint8_t v, uint16_t old) const { return blendHalfKeyed(v, palette[v], old); }
};
