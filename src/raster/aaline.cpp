#include <initializer_list>
#include "base/pixelwork.h"

#include "base/fixedpoint.h"
#include "fx2d/drawstate.h"
#include "raster/aaedges.h"
#include "raster/aaruns.h"
#include "raster/lines.h"
#include "raster/polyjob.h"

namespace {

// The second pixel of a pair lies one row below the first; on the page's last row it is dropped.
inline void setBelow(uint16_t* page, int32_t x, int32_t y, uint16_t c) {
  if (y + 1 < PAGE_HEIGHT) page[(y + 1) * PAGE_WIDTH + x] = c;
}

// Twice (minor << 23) / (major << 12), the step of the minor axis in 12-bit fractions. Both ends
// lie on the page, so 0 <= minor <= major <= 319 (major >= 1) and the same quotient comes from
// 32-bit operands: minor * 2048 / major, through the table of inverses.
inline int32_t aaStep(int32_t minor, int32_t major) { return 2 * divTruncSmall(minor * 2048, major); }

// drawAALine's pixels for ends on the page with x0 <= x1, by value; returns the last column drawn.
// A mostly vertical line draws a pixel's right neighbour up to column lastColumn.
int32_t drawOnPage(uint16_t* page, const uint16_t* ramp, int32_t lastColumn, int32_t x0, int32_t y0, int32_t x1,
                   int32_t y1) {
  const int32_t dx = x1 - x0, dy = y1 - y0;
  const int32_t ady = dy < 0 ? -dy : dy;
  const int32_t rowStep = dy >= 0 ? 1 : -1;
  int32_t x = x0, row = y0;

  if (dx == 0) {
    if (dy == 0) {
      page[row * PAGE_WIDTH + x] = ramp[63];
      return x;
    }
    while (row != y1) {
      row += rowStep;
      page[row * PAGE_WIDTH + x] = ramp[63];
    }
    return x;
  }

  if (dx > ady) {
    // Mostly horizontal: the row advances by f (12-bit fraction) per column.
    const int32_t f = aaStep(ady, dx);
    int32_t acc = f + 2048;
    int32_t i = (acc >> 6) & 63;
    page[row * PAGE_WIDTH + x] = ramp[i];
    setBelow(page, x, row, ramp[63 - i]);
    uint16_t* p = page + row * PAGE_WIDTH + x;
    if (dy >= 0) horizontalRunFast<true>(p, row, x1 - x, acc, f, ramp);
    else horizontalRunFast<false>(p, row, x1 - x, acc, f, ramp);
    x = x1;
  } else {
    // Mostly vertical: the column advances by f per row.
    const int32_t f = aaStep(dx, ady);
    int32_t acc = f + 2048;
    int32_t i = (acc >> 6) & 63;
    page[row * PAGE_WIDTH + x] = ramp[i];
    setBelow(page, x, row, ramp[63 - i]);
    uint16_t* p = page + row * PAGE_WIDTH + x;
    if (dy >= 0) x = verticalRunFast<true>(p, x, lastColumn, ady, acc, f, ramp);
    else x = verticalRunFast<false>(p, x, lastColumn, ady, acc, f, ramp);
  }
  return x;
}

// drawOnPage into drawState's page with its ramp: the right neighbour is drawn while x < clipXMax
// and x + 1 < PAGE_WIDTH.
int32_t drawOnTarget(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t lastColumn = drawState.clipXMax < PAGE_WIDTH - 1 ? drawState.clipXMax : PAGE_WIDTH - 1;
  return drawOnPage(drawState.targetPage->pixels, drawState.ramp, lastColumn, x0, y0, x1, y1);
}

}  // namespace

void drawAALine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  if (!onPage(*x0, *y0) || !onPage(*x1, *y1)) return;
  if (*x1 < *x0) {
    int32_t t = *x0;
    *x0 = *x1;
    *x1 = t;
    t = *y0;
    *y0 = *y1;
    *y1 = t;
  }
  *x0 = drawOnTarget(*x0, *y0, *x1, *y1);
}

namespace {

// Ends are saturated far beyond any picture's values, so that no product below overflows 64 bits.
constexpr int32_t LIMIT = 1 << 30;

// Whether saturating a point leaves its outcode as it was: a bound within -LIMIT..LIMIT.
bool rectWithinLimit() {
  const DrawState& d = drawState;
  return d.clipXMin > -LIMIT && d.clipXMin <= LIMIT && d.clipYMin > -LIMIT && d.clipYMin <= LIMIT &&
         d.clipXMax >= -LIMIT && d.clipXMax < LIMIT && d.clipYMax >= -LIMIT && d.clipYMax < LIMIT;
}

// clipAALine's way for ends off the page or outside the rectangle; kept out of line so that the
// usual case does not pay for its registers.
[[gnu::noinline]] void clipAALineEnds(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  for (int32_t* c : {x0, y0, x1, y1}) *c = *c < -LIMIT ? -LIMIT : *c > LIMIT ? LIMIT : *c;
  uint32_t c0 = rectOutcode(*x0, *y0), c1 = rectOutcode(*x1, *y1);
  // Each pass puts one end on a bound; a sane rectangle needs at most four.
  for (int pass = 0; pass < 8; ++pass) {
    if ((c0 | c1) == 0) return drawAALine(x0, y0, x1, y1);
    if ((c0 & c1) != 0) return;
    const bool moveEnd1 = c1 != 0;
    const uint32_t code = moveEnd1 ? c1 : c0;
    const int64_t dx = static_cast<int64_t>(*x1) - *x0, dy = static_cast<int64_t>(*y1) - *y0;
    int32_t x, y;
    if (code & (OUT_TOP | OUT_BOTTOM)) {
      y = (code & OUT_TOP) ? drawState.clipYMin : drawState.clipYMax;
      x = static_cast<int32_t>(*x0 + dx * (y - static_cast<int64_t>(*y0)) / dy);
    } else {
      x = (code & OUT_LEFT) ? drawState.clipXMin : drawState.clipXMax;
      y = static_cast<int32_t>(*y0 + dy * (x - static_cast<int64_t>(*x0)) / dx);
    }
    if (moveEnd1) {
      *x1 = x;
      *y1 = y;
      c1 = rectOutcode(x, y);
    } else {
      *x0 = x;
      *y0 = y;
      c0 = rectOutcode(x, y);
    }
  }
}

// The cases that are not the usual one: ends outside the rectangle or off the page. Out of line,
// so that the usual case saves no registers.
[[gnu::noinline]] void clipAALineOutside(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  // Both beyond one side of a rectangle within the saturation's limits keep their outcodes
  // through the saturation, so that the first pass would draw nothing.
  const uint32_t c0 = rectOutcode(*x0, *y0), c1 = rectOutcode(*x1, *y1);
  if ((c0 & c1) == 0 || !rectWithinLimit()) clipAALineEnds(x0, y0, x1, y1);
}

// Whether (x, y) lies in the clip rectangle and on the page.
inline bool drawable(int32_t x, int32_t y) {
  const DrawState& d = drawState;
  return x >= d.clipXMin && x <= d.clipXMax && y >= d.clipYMin && y <= d.clipYMax && onPage(x, y);
}

}  // namespace

void clipAALine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  if (skipPixels) return;
  // The usual case first: both ends on the page and inside the rectangle, where the saturation
  // changes nothing and the first pass draws at once.
  if (drawable(*x0, *y0) && drawable(*x1, *y1)) return drawAALine(x0, y0, x1, y1);
  clipAALineOutside(x0, y0, x1, y1);
}

namespace {

// clipAALineOutside for ends by value, out of line so that the usual case keeps them in registers.
[[gnu::noinline]] void clipAALineOutsideAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  clipAALineOutside(&x0, &y0, &x1, &y1);
}

}  // namespace

void clipAALineAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (skipPixels) return;
  if (!drawable(x0, y0) || !drawable(x1, y1)) return clipAALineOutsideAt(x0, y0, x1, y1);
  if (x1 < x0) drawOnTarget(x1, y1, x0, y0);
  else drawOnTarget(x0, y0, x1, y1);
}

int32_t drawAAEdges(const AAEdges& job, int32_t from) {
  const auto inside = [&job](const ProjectedVertex& p) {
    return static_cast<uint32_t>(p.sx) - static_cast<uint32_t>(job.xLo) <= static_cast<uint32_t>(job.xSpan) &&
           static_cast<uint32_t>(p.sy) - static_cast<uint32_t>(job.yLo) <= static_cast<uint32_t>(job.ySpan);
  };
  const int32_t xHi = job.xLo + job.xSpan, yHi = job.yLo + job.ySpan;
  const auto beyond = [&job, xHi, yHi](const ProjectedVertex& p, const ProjectedVertex& q) {
    return (p.sx < job.xLo && q.sx < job.xLo) || (p.sx > xHi && q.sx > xHi) || (p.sy < job.yLo && q.sy < job.yLo) ||
           (p.sy > yHi && q.sy > yHi);
  };
  for (int32_t e = from; e < job.count; ++e) {
    const int32_t a = static_cast<int16_t>(static_cast<uint16_t>(edgeVertex(job.edges, e, 0) + job.offset));
    const int32_t b = static_cast<int16_t>(static_cast<uint16_t>(edgeVertex(job.edges, e, 1) + job.offset));
    if (a < 1 || a > job.last || b < 1 || b > job.last) continue;
    const ProjectedVertex& p = job.points[a];
    const ProjectedVertex& q = job.points[b];
    if (!inside(p) || !inside(q)) {
      if (beyond(p, q)) continue;
      return e;
    }
    if (q.sx < p.sx) drawOnPage(job.page, job.ramp, xHi, q.sx, q.sy, p.sx, p.sy);
    else drawOnPage(job.page, job.ramp, xHi, p.sx, p.sy, q.sx, q.sy);
  }
  return job.count;
}
