// The per-row edge step of the fillers, on top of the engine's wrap-around helpers and tables.
#pragma once

#include <cstdint>

#include "base/fixedpoint.h"
#include "base/tables.h"

// Step per row in 24.8 of an edge that moves dx (24.8) over h >= 0 rows, from the reciprocal
// table. Heights of 2048 rows and more lie beyond the table; they take the exact quotient
// instead (the same result the table gives where it reaches).
inline int64_t edgeStep(int64_t dx, int64_t h) {
  if (h < 2048) return (dx * reciprocal(static_cast<int32_t>(h))) >> 16;
  return (dx * 65536 / h) >> 16;
}
