// Small integer helpers shared by the fillers: wrap-around 32-bit arithmetic, a division that never
// traps, and the per-row edge step.
#pragma once

#include <cstdint>

// 32-bit arithmetic that wraps on overflow, as the texture set-up wants.
inline int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t wrapShl(int32_t a, int s) { return static_cast<int32_t>(static_cast<uint32_t>(a) << s); }

// Integer division truncated toward zero that never traps: a zero divisor gives -1 for a
// non-negative dividend and +1 for a negative one; the one overflowing quotient wraps.
inline int32_t safeDiv(int32_t a, int32_t b) {
  if (b == 0) return a >= 0 ? -1 : 1;
  if (b == -1) return wrapSub(0, a);
  return a / b;
}
inline int64_t safeDiv64(int64_t a, int64_t b) {
  if (b == 0) return a >= 0 ? -1 : 1;
  return a / b;
}

// 65536 / h for an edge height h >= 0, with 65536 for h = 0: the reciprocal entries the rasterizer
// steps edges with.
int32_t edgeReciprocal(int64_t h);

// Step per row in 24.8 of an edge that moves dx (24.8) over h >= 0 rows. Heights of 2048 rows and
// more lie beyond the reciprocal table; they take the exact quotient instead (the same result the
// table would give where it reaches).
inline int64_t edgeStep(int64_t dx, int64_t h) {
  if (h < 2048) return (dx * edgeReciprocal(h)) >> 16;
  return (dx * 65536 / h) >> 16;
}
