// The triangle walk every filler shares: corners sorted by row, 24.8 edges with a half-pixel bias,
// slopes from the reciprocal entries, upper and lower half. The painter decides what a span writes
// (and, for the span-clipping fillers, how it is cut to the page).
#pragma once

#include <cstdint>

#include "base/page.h"
#include "fx2d/drawstate.h"
#include "raster/fixedops.h"

#include <type_traits>

// Corners after sorting, in whole pixels; wide so that no far-off corner can overflow.
struct SortedRows {
  int64_t x0, y0, x1, y1, x2, y2;
};

// The walk's integer type: 64 bits where corners may lie anywhere, 32 where all three are on the
// page (edges within 24.8 page columns, slopes within a page width a row, 240 rows at most), which
// gives the same values at half the work on a 32-bit processor.
template <bool kClipped>
using Coord = std::conditional_t<kClipped, int64_t, int32_t>;

// Painter interface (all inline, chosen at compile time):
//   void startEdge(int corner, Coord slope): the left edge starts at this corner with this slope
//   void skipRows(Coord k):    the left edge moves k rows at once (rows above the page)
//   void nextRow():            the left edge moves one row
//   void span(uint16_t* row, Coord l, Coord r): one row's span, columns l..r from the edges
//   optionally void rows(uint16_t* row, uint16_t* end, Coord& left, Coord& right, Coord sl, Coord sr):
//                              the whole half at once, as the spans and steps above would do it
//   optionally void bothHalves(Coord y0, y1, y2, Coord X0, X1, Coord s01, s12, s02, bool middleLeft):
//                              the whole triangle at once, as walkTriangle's two halves would do it
//
// kClipped: rows outside the page are stepped over without drawing (the edges move exactly as if
// they had been walked one by one), and the walk stops at the page's bottom. Without it the corners
// must lie on the page.
template <bool kClipped, class Painter, class C = Coord<kClipped>>
inline void walkHalf(Painter& p, C ya, C yb, C& left, C& right, C sl, C sr) {
  if (ya >= yb) return;
  if constexpr (kClipped) {
    if (ya < 0) {
      C k = (yb < 0 ? yb : 0) - ya;
      left += k * sl;
      right += k * sr;
      p.skipRows(k);
      ya += k;
    }
    if (yb > PAGE_HEIGHT) yb = PAGE_HEIGHT;
    if (ya >= yb) return;
  }
  uint16_t* row = drawState.targetPage->pixels + ya * PAGE_WIDTH;
  uint16_t* const end = drawState.targetPage->pixels + yb * PAGE_WIDTH;
  if constexpr (requires { p.rows(row, end, left, right, sl, sr); }) {
    p.rows(row, end, left, right, sl, sr);  // the painter walks the rows itself
    return;
  }
  for (; row != end; row += PAGE_WIDTH) {
    p.span(row, left >> 8, right >> 8);
    left += sl;
    right += sr;
    p.nextRow();
  }
}

template <bool kClipped, class Painter>
inline void walkTriangle(const SortedRows& t, Painter& p) {
  using C = Coord<kClipped>;
  const C y0 = static_cast<C>(t.y0), y1 = static_cast<C>(t.y1), y2 = static_cast<C>(t.y2);
  const C h01 = y1 - y0, h12 = y2 - y1, h02 = y2 - y0;
  const C X0 = static_cast<C>(t.x0 * 256 + 128), X1 = static_cast<C>(t.x1 * 256 + 128);
  const C X2 = static_cast<C>(t.x2 * 256 + 128);
  const C s01 = h01 > 0 ? static_cast<C>(edgeStep(X1 - X0, h01)) : 0;
  const C s12 = h12 > 0 ? static_cast<C>(edgeStep(X2 - X1, h12)) : 0;
  const C s02 = static_cast<C>(edgeStep(X2 - X0, h02));
  bool middleLeft = s01 < s02;
  if (h01 == 0) middleLeft = X1 < X0;
  if (h12 == 0) middleLeft = X1 < X2;

  if constexpr (requires { p.bothHalves(y0, y1, y2, X0, X1, s01, s12, s02, middleLeft); }) {
    p.bothHalves(y0, y1, y2, X0, X1, s01, s12, s02, middleLeft);  // the painter walks both halves itself
    return;
  }
  C left = X0, right = X0;
  if (middleLeft) {
    p.startEdge(0, s01);
    walkHalf<kClipped>(p, y0, y1, left, right, s01, s02);
    left = X1;
    p.startEdge(1, s12);
    walkHalf<kClipped>(p, y1, y2, left, right, s12, s02);
  } else {
    p.startEdge(0, s02);
    walkHalf<kClipped>(p, y0, y1, left, right, s02, s01);
    right = X1;
    walkHalf<kClipped>(p, y1, y2, left, right, s02, s12);
  }
}

// Span clipping to the page shared by the flat and affine fillers: false when the span is empty or
// wholly off the page; otherwise l and r are limited to 0..319 and cut holds the pixels removed at
// the left.
inline bool clipSpan(int64_t& l, int64_t& r, int64_t& cut) {
  if (r < l || l > PAGE_WIDTH - 1 || r < 0) return false;
  if (r > PAGE_WIDTH - 1) r = PAGE_WIDTH - 1;
  cut = 0;
  if (l < 0) {
    cut = -l;
    l = 0;
  }
  return true;
}
