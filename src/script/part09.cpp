// Part 9: the spinning object over a flickering picture, with a band of the picture stretched and
// echoed between two anti-aliased lines at the first cues.
#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "raster/lines.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

namespace {

struct Part9Row {
  int16_t x, y;  // of the object
  bool echo;     // the rest of the row is used only when set
  int16_t sourceColumn, sourceRow, destinationRow, rows;
  int16_t lineRows[2];  // the anti-aliased lines edging the band
};

constexpr Part9Row ROWS[] = {
    {210, 140, true, 0, 6, 5, 64, {5, 68}},          // cue 0
    {132, 90, true, 160, 161, 160, 66, {160, 228}},  // cue 1
    {232, 150, true, 0, 209, 208, 28, {208, 234}},   // cue 2
    {120, 170, false, 0, 0, 0, 0, {0, 0}},           // cue 3 and above
};
constexpr int ROW_COUNT = sizeof ROWS / sizeof ROWS[0];

}  // namespace

void setUpPart9() {
  setSpin(0, 30, 20, 10);
  setMaterialMode(1, 0);
  setColour(0xACAD);
  buildRamp(0x0001, 0xF7DF, shadeRampB);
  setRamp(shadeRampB);
  demoState.travel = 0;
}

void stepPart9() {
  DemoState& d = demoState;
  stepAbove(d.shadePhase, 1, 20, 17);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  if (d.travel <= 509) d.travel += 2;
  d.animFrame += 3;
}

void framePart9(Page*) {
  const DemoState& d = demoState;
  drawPartPicture(flickerLevel());
  setTextureA(textureHull);
  setMaterialMode(1, 0);

  const Part9Row& row = ROWS[cueRow(d.cue, ROW_COUNT)];
  drawCurrentObject(row.x, row.y, (d.travel % 512) * 256, 6);
  if (!row.echo) return;
  stretchEcho(row.sourceColumn, row.sourceRow, 0, row.destinationRow, row.rows);
  for (int16_t y : row.lineRows) {
    int32_t x0 = 0, y0 = y, x1 = PAGE_WIDTH - 1, y1 = y;
    clipAALine(&x0, &y0, &x1, &y1);
  }
}
