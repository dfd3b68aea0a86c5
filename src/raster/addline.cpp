/*
 * Draws lines that add a colour to the 5-6-5 pixels under them instead of replacing them. The bar
 * functions pick three rows or columns each and pass them to drawAddLineColour, which lends its
 * colour to drawState for one drawAddLine call.
 */
#include "base/pixelwork.h"
#include "fx2d/drawstate.h"
#include "raster/lines.h"

namespace {

// Adds the colour's channels to the pixel, each clamped to its maximum.
inline uint16_t addSaturated(uint16_t p, uint32_t cr, uint32_t cg, uint32_t cb) {
  // Green 60 + 10 stops at 63; unclamped, 70 would carry into red.
  uint32_t r = (p >> 11) + cr, g = ((p >> 5) & 63) + cg, b = (p & 31) + cb;
  if (r > 31) r = 31;
  if (g > 63) g = 63;
  if (b > 31) b = 31;
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// Position of one bar within the band of 26.
int32_t band(int32_t v) { return ((v % 26) + 26) % 26; }

}  // namespace

// Nothing is clipped: one end off the page drops the whole line and leaves the arguments as they
// were. Otherwise y0 and y1 come back multiplied by PAGE_WIDTH, and x0, y0 hold the last pixel
// drawn.
void drawAddLine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1) {
  if (!onPage(*x0, *y0) || !onPage(*x1, *y1)) return;
  const uint32_t c = drawState.colour;
  const uint32_t cr = (c >> 11) & 31, cg = (c >> 5) & 63, cb = c & 31;
  uint16_t* page = drawState.targetPage->pixels;

  *y0 *= PAGE_WIDTH;
  *y1 *= PAGE_WIDTH;
  int32_t x = *x0, row = *y0;
  const int32_t endX = *x1, endRow = *y1;
  page[row + x] = addSaturated(page[row + x], cr, cg, cb);

  const int32_t dx = endX - x, dy = (endRow - row) / PAGE_WIDTH;
  const int32_t xStep = dx >= 0 ? 1 : -1, rowStep = dy >= 0 ? PAGE_WIDTH : -PAGE_WIDTH;
  const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int32_t a = 2 * adx, b = 2 * ady;
  if (a == 0) {
    while (row != endRow) {
      row += rowStep;
      page[row + x] = addSaturated(page[row + x], cr, cg, cb);
    }
  } else if (b < a) {
    // From (0,0) to (5,2), a = 10, b = 4 and err starts at -1, so the row advances on entering
    // columns 2 and 4.
    int32_t err = b - adx;
    while (x != endX) {
      if (err >= 0) {
        row += rowStep;
        err -= a;
      }
      x += xStep;
      page[row + x] = addSaturated(page[row + x], cr, cg, cb);
      err += b;
    }
  } else {
    int32_t err = a - ady;
    while (row != endRow) {
      if (err >= 0) {
        x += xStep;
        err -= b;
      }
      row += rowStep;
      page[row + x] = addSaturated(page[row + x], cr, cg, cb);
      err += a;
    }
  }
  *x0 = x;
  *y0 = row;
}

// The ends are copies, so drawAddLine's rewriting of them stays here.
void drawAddLineColour(uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (skipPixels) return;
  const uint32_t saved = drawState.colour;
  setColour(colour);
  drawAddLine(&x0, &y0, &x1, &y1);
  drawState.colour = saved;
}

void drawBarsH(int32_t base, uint32_t colour, int32_t phase, uint32_t direction) {
  if (skipPixels) return;
  const int32_t sign = (direction & 0xFF) != 0 ? 1 : -1;
  // Only the last two bars wrap: base 100, phase 20, sign 1 gives rows 120, 121 and 101.
  const int32_t rows[3] = {base + phase, base + band(phase + sign), base + band(phase + 7 * sign)};
  for (int32_t p : rows) drawAddLineColour(colour, 0, p, PAGE_WIDTH - 1, p);
}

void drawBarsV(int32_t base, uint32_t colour, int32_t phase, uint32_t direction) {
  if (skipPixels) return;
  // Only direction's low byte counts; zero there puts the other two bars 1 and 7 columns behind,
  // modulo 26.
  const int32_t sign = (direction & 0xFF) != 0 ? 1 : -1;
  const int32_t columns[3] = {base + phase, base + band(phase + sign), base + band(phase + 7 * sign)};
  for (int32_t p : columns) drawAddLineColour(colour, p, 0, p, PAGE_HEIGHT - 1);
}
