/*
 * Draws the pieces the parts' frames have in common, taking the part, noise position and phase
 * from demoState and the picture and shade table from the part's row. The picture covers or is
 * ORed over the whole page, so the order of calls within a frame decides what stays visible.
 * Flashes work from the clock time passed in and keep no state.
 */
#include "script/partdraw.h"

#include "base/noise.h"
#include "engine3d/pipeline.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "script/demostate.h"
#include "script/parts.h"

void drawPartPicture(int level) {
  const PartRow& row = partRows[demoState.part];
  blitPageIndexed(row.picture, shadeLevel(row.shadeTable, level));
}

// Needs a row that has a picture, as drawPartPicture does: parts 1, 4 and 8 have nullptr there.
void orPartPicture(int level) {
  const PartRow& row = partRows[demoState.part];
  blitPageIndexedOr(row.picture, shadeLevel(row.shadeTable, level));
}

int flickerLevel() { return noiseTexture[demoState.tick] + demoState.shadePhase; }

void drawCurrentObject(int32_t x, int32_t y, int32_t d, int32_t s) {
  drawObject(*currentObject, *currentTransforms, x, y, d, s);
}

// With shift 8 and top 56, a time 2560 units past origin gives 56 - 10 = 46.
void flashSince(uint32_t t, uint32_t origin, int shift, uint32_t top) {
  if (t > origin) brightenPage(flashAmount(t, origin, shift, top));
}

void flashOnPresentSince(uint32_t t, uint32_t origin, int shift, uint32_t top) {
  if (t > origin) brightenOnPresent(flashAmount(t, origin, shift, top));
}

namespace {
void fullWidthRows(int first, int last) {
  for (int y = first; y <= last; ++y) drawLine(0, y, PAGE_WIDTH - 1, y);
}
}  // namespace

// The edge rows are fixed and drawn last, so bars reaching them do not cover them; the edge colour
// stays set afterwards.
void drawLetterbox(int topLast, int bottomFirst, int bottomLast) {
  setColour(0x0002);
  fullWidthRows(0, topLast);
  fullWidthRows(bottomFirst, bottomLast);
  setColour(0x2865);
  fullWidthRows(23, 24);
  fullWidthRows(217, 218);
}

void drawScrollingBands(uint32_t p) {
  constexpr int TOP_ROWS = 30;
  constexpr int BOTTOM_ROW = 212;  // the band's rows that would fall below the page are not drawn
  // At p = 100 this band starts from column 220 and the lower one from 100.
  blitBandBlend(bandImageFlipped, BAND_WIDTH, TOP_ROWS, 0, 0, static_cast<uint16_t>(PAGE_WIDTH - p), 1, bandPalette);
  blitBandBlend(bandImage, BAND_WIDTH, PAGE_HEIGHT - BOTTOM_ROW, 0, BOTTOM_ROW, static_cast<uint16_t>(p), 0,
                bandPalette);
}
