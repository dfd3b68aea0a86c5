/*
 * Draws a flat-coloured line with integer steps along its longer axis; both end points are
 * included and nothing is clipped, so both must lie on the page.
 */
#include "base/pageutil.h"
#include "base/pixelwork.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"

void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (skipPixels) return;
  uint16_t* const pixels = drawState.targetPage->pixels;
  const uint16_t colour = static_cast<uint16_t>(drawState.colour);
  const int32_t dx = x1 - x0, dy = y1 - y0;
  const int32_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const int32_t sx = dx < 0 ? -1 : 1;
  const int32_t rowStep = dy < 0 ? -PAGE_WIDTH : PAGE_WIDTH;
  int32_t x = x0, y = y0;
  uint16_t* p = pixels + y0 * PAGE_WIDTH + x0;
  if (dy == 0) {  // one row: the pixels the x-major walk sets, filled at once
    // A leftward line starts at its far end because the fill runs rightwards; a single point fills
    // one pixel.
    fillPixels(dx < 0 ? p + dx : p, ax + 1, colour);
    return;
  }
  *p = colour;
  if (ay >= ax) {  // y-major, ties and vertical lines included
    // From (0, 0) to (1, 2) e starts at 0, so the pixels are (0, 0), (1, 1), (1, 2).
    int32_t e = 2 * ax - ay;
    const int32_t sy = dy < 0 ? -1 : 1;
    while (y != y1) {
      if (e >= 0) {
        p += sx;
        e -= 2 * ay;
      }
      y += sy;
      p += rowStep;
      *p = colour;
      e += 2 * ax;
    }
  } else {  // x-major
    int32_t e = 2 * ay - ax;
    while (x != x1) {
      if (e >= 0) {
        p += rowStep;
        e -= 2 * ax;
      }
      x += sx;
      p += sx;
      *p = colour;
      e += 2 * ay;
    }
  }
}
