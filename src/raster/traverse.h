// The triangle walk every filler shares: corners sorted by row, 24.8 edges with a half-pixel bias,
// slopes from the reciprocal entries, upper and lower half. The painter decides what a span writes
// (and, for the span-clipping fillers, how it is cut to the page).
#pragma once

#include <cstdint>

#include "fx2d/drawstate.h"
#include "raster/fixedops.h"
#include "runtime/page.h"

// Corners after sorting, in whole pixels; wide so that no far-off corner can overflow.
struct SortedRows {
  int64_t x0, y0, x1, y1, x2, y2;
};

// Painter interface (all inline, chosen at compile time):
//   void startEdge(int corner, int64_t slope): the left edge starts at this corner with this slope
//   void skipRows(int64_t k):  the left edge moves k rows at once (rows above the page)
//   void nextRow():            the left edge moves one row
//   void span(uint16_t* row, int64_t l, int64_t r): one row's span, columns l..r from the edges
//
// kClipped: rows outside the page are stepped over without drawing (the edges move exactly as if
// they had been walked one by one), and the walk stops at the page's bottom. Without it the corners
// must lie on the page.
template <bool kClipped, class Painter>
inline void walkHalf(Painter& p, int64_t ya, int64_t yb, int64_t& left, int64_t& right, int64_t sl,
                     int64_t sr) {
  if (ya >= yb) return;
  if constexpr (kClipped) {
    if (ya < 0) {
      int64_t k = (yb < 0 ? yb : 0) - ya;
      left += k * sl;
      right += k * sr;
      p.skipRows(k);
      ya += k;
    }
    if (yb > PAGE_HEIGHT) yb = PAGE_HEIGHT;
    if (ya >= yb) return;
  }
  uint16_t* row = drawState.targetPage->pixels + ya * PAGE_WIDTH;
  for (int64_t y = ya; y < yb; ++y) {
    p.span(row, left >> 8, right >> 8);
    left += sl;
    right += sr;
    p.nextRow();
    row += PAGE_WIDTH;
  }
}

template <bool kClipped, class Painter>
inline void walkTriangle(const SortedRows& t, Painter& p) {
  const int64_t h01 = t.y1 - t.y0, h12 = t.y2 - t.y1, h02 = t.y2 - t.y0;
  const int64_t X0 = t.x0 * 256 + 128, X1 = t.x1 * 256 + 128, X2 = t.x2 * 256 + 128;
  const int64_t s01 = h01 > 0 ? edgeStep(X1 - X0, h01) : 0;
  const int64_t s12 = h12 > 0 ? edgeStep(X2 - X1, h12) : 0;
  const int64_t s02 = edgeStep(X2 - X0, h02);
  bool middleLeft = s01 < s02;
  if (h01 == 0) middleLeft = X1 < X0;
  if (h12 == 0) middleLeft = X1 < X2;

  int64_t left = X0, right = X0;
  if (middleLeft) {
    p.startEdge(0, s01);
    walkHalf<kClipped>(p, t.y0, t.y1, left, right, s01, s02);
    left = X1;
    p.startEdge(1, s12);
    walkHalf<kClipped>(p, t.y1, t.y2, left, right, s12, s02);
  } else {
    p.startEdge(0, s02);
    walkHalf<kClipped>(p, t.y0, t.y1, left, right, s02, s01);
    right = X1;
    walkHalf<kClipped>(p, t.y1, t.y2, left, right, s02, s12);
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
