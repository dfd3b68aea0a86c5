#include "raster/flatfill.h"

#include <initializer_list>

#include "base/pageutil.h"
#include "raster/flatrows.h"
#include "raster/traverse.h"

namespace {

// Sorts the three corners by row (three compare-and-swaps, equal rows keep their order), writes
// them back in 24.8 and returns them in whole pixels.
SortedRows sortAndConvert(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  auto swapCorners = [](int32_t* xa, int32_t* ya, int32_t* xb, int32_t* yb) {
    int32_t t = *xa;
    *xa = *xb;
    *xb = t;
    t = *ya;
    *ya = *yb;
    *yb = t;
  };
  if (*y0 > *y1) swapCorners(x0, y0, x1, y1);
  if (*y0 > *y2) swapCorners(x0, y0, x2, y2);
  if (*y1 > *y2) swapCorners(x1, y1, x2, y2);
  SortedRows t{*x0, *y0, *x1, *y1, *x2, *y2};
  for (int32_t* w : {x0, y0, x1, y1, x2, y2}) *w = wrapAdd(wrapShl(*w, 8), 128);
  return t;
}

bool cornersOnPage(const int32_t* x0, const int32_t* y0, const int32_t* x1, const int32_t* y1, const int32_t* x2,
                   const int32_t* y2) {
  return onPage(*x0, *y0) && onPage(*x1, *y1) && onPage(*x2, *y2);
}

template <bool kClipped>
struct FlatPainter {
  using C = Coord<kClipped>;
  uint16_t colour;
  void startEdge(int, C) {}
  void skipRows(C) {}
  void nextRow() {}
  void span(uint16_t* row, C l, C r) {
    if constexpr (kClipped) {
      C cut;
      if (!clipSpan(l, r, cut)) return;
    } else if (l < 0) {
      l = 0;  // an edge rounded down past column 0 would write the end of the row above
    }
    fillPixels(row + l, static_cast<int32_t>(r - l + 1), colour);
  }
  // The unclipped halves all at once, through one record (on the console, its ARM loop).
  void rows(uint16_t* row, uint16_t* end, C& left, C& right, C sl, C sr) requires(!kClipped) {
    FlatRows s{left, right, sl, sr, end, colour};
    fillFlatRowsFast(row, s);
    left = s.left;
    right = s.right;
  }
};

// One OR span from l to r inclusive (at least pixel l), clipped to the page when asked.
template <bool kClipped>
inline void orSpan(uint16_t* row, int64_t l, int64_t r, uint16_t colour) {
  if constexpr (kClipped) {
    if (l > PAGE_WIDTH - 1 || r < 0) return;
    if (r > PAGE_WIDTH - 1) r = PAGE_WIDTH - 1;
  }
  if (r < l) r = l;
  // The page's left edge; unclipped, an edge rounded down past column 0 (which would write the end
  // of the row above). Only after the span has its one pixel: a span 0..-1 draws column 0.
  if (r < 0) return;
  if (l < 0) l = 0;
  for (int64_t x = l; x <= r; ++x) row[x] |= colour;
}

template <bool kClipped>
inline bool rowVisible(int64_t y) {
  if constexpr (kClipped) return y >= 0 && y < PAGE_HEIGHT;
  return true;
}

// Rows ya..yb-1 of the OR walk: both edges are stepped before each row is drawn. With ordered
// spans the two edge columns are sorted per row; otherwise `a` is the edge taken as the left one.
template <bool kClipped, bool kOrdered>
void orRows(int64_t ya, int64_t yb, int64_t& a, int64_t& b, int64_t sa, int64_t sb, uint16_t colour) {
  if (ya >= yb) return;
  if constexpr (kClipped) {
    if (ya < 0) {
      int64_t k = (yb < 0 ? yb : 0) - ya;
      a += k * sa;
      b += k * sb;
      ya += k;
    }
    if (yb > PAGE_HEIGHT) yb = PAGE_HEIGHT;
    if (ya >= yb) return;
  }
  uint16_t* row = drawState.targetPage->pixels + ya * PAGE_WIDTH;
  for (int64_t y = ya; y < yb; ++y) {
    a += sa;
    b += sb;
    int64_t l = a >> 8, r = b >> 8;
    if (kOrdered && r < l) {
      int64_t t = l;
      l = r;
      r = t;
    }
    orSpan<kClipped>(row, l, r, colour);
    row += PAGE_WIDTH;
  }
}

template <bool kClipped>
void flatOr(const SortedRows& t) {
  const uint16_t colour = static_cast<uint16_t>(drawState.colour);
  uint16_t* page = drawState.targetPage->pixels;
  const int64_t h01 = t.y1 - t.y0, h12 = t.y2 - t.y1, h02 = t.y2 - t.y0;
  const int64_t X0 = t.x0 * 256 + 128, X1 = t.x1 * 256 + 128, X2 = t.x2 * 256 + 128;
  const int64_t s01 = h01 > 0 ? edgeStep(X1 - X0, h01) : 0;
  const int64_t s12 = h12 > 0 ? edgeStep(X2 - X1, h12) : 0;
  const int64_t s02 = edgeStep(X2 - X0, h02);

  int64_t lower = t.y1;  // first row of the lower half
  int64_t longEdge = X0, shortEdge = X0;
  if (h01 == 0) {
    // A flat top (or a triangle on one row): the top row runs between the first two corners.
    if (rowVisible<kClipped>(t.y0)) {
      int64_t l = t.x0 < t.x1 ? t.x0 : t.x1, r = t.x0 < t.x1 ? t.x1 : t.x0;
      orSpan<kClipped>(page + t.y0 * PAGE_WIDTH, l, r, colour);
    }
    if (h02 == 0) return;
    lower = t.y0 + 1;
  } else {
    orRows<kClipped, true>(t.y0, t.y1, longEdge, shortEdge, s02, s01, colour);
  }
  // Lower half: the side is decided once, from the long edge's position against the middle corner.
  shortEdge = X1;
  if (longEdge < X1) {
    orRows<kClipped, false>(lower, t.y2, longEdge, shortEdge, s02, s12, colour);
  } else {
    orRows<kClipped, false>(lower, t.y2, shortEdge, longEdge, s12, s02, colour);
  }
}

}  // namespace

void fillFlatRows(uint16_t* row, FlatRows& s) {
  const uint16_t colour = static_cast<uint16_t>(s.colour);
  for (; row != s.end; row += PAGE_WIDTH) {
    const int32_t l = s.left >> 8, r = s.right >> 8;
    // An edge rounded down past column 0 would write the end of the row above.
    const int32_t from = l < 0 ? 0 : l;
    fillPixels(row + from, r - from + 1, colour);
    s.left = wrapAdd(s.left, s.leftStep);
    s.right = wrapAdd(s.right, s.rightStep);
  }
}

void fillFlatOnPage(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  SortedRows t = sortAndConvert(x0, y0, x1, y1, x2, y2);
  FlatPainter<false> p{static_cast<uint16_t>(drawState.colour)};
  walkTriangle<false>(t, p);
}

void fillFlat(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  if (!cornersOnPage(x0, y0, x1, y1, x2, y2)) return fillFlatClipped(x0, y0, x1, y1, x2, y2);
  fillFlatOnPageFast(x0, y0, x1, y1, x2, y2);
}

void fillFlatClipped(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  SortedRows t = sortAndConvert(x0, y0, x1, y1, x2, y2);
  FlatPainter<true> p{static_cast<uint16_t>(drawState.colour)};
  walkTriangle<true>(t, p);
}

void fillFlatOr(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  if (!cornersOnPage(x0, y0, x1, y1, x2, y2)) return fillFlatOrClipped(x0, y0, x1, y1, x2, y2);
  flatOr<false>(sortAndConvert(x0, y0, x1, y1, x2, y2));
}

void fillFlatOrClipped(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  flatOr<true>(sortAndConvert(x0, y0, x1, y1, x2, y2));
}
