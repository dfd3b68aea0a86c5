// Part 8: the morphing object over an enlarged corner of a texture, with three small copies of
// the lower screen placed anew at every cue.
#include "base/pageutil.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

namespace {

struct EchoCopy {
  int16_t sx, dx, dy;
};

struct Part8Row {
  int16_t x, y;  // of the object
  EchoCopy copies[3];
};

constexpr Part8Row ROWS[] = {
    {240, 160, {{18, 60, 20}, {34, 20, 84}, {54, 40, 190}}},    // cue 0
    {72, 150, {{24, 250, 156}, {14, 180, 87}, {8, 210, 26}}},   // cue 1
    {270, 180, {{18, 90, 10}, {34, 28, 74}, {64, 50, 200}}},    // cue 2
    {100, 170, {{24, 230, 166}, {14, 170, 97}, {8, 220, 16}}},  // cue 3 and above
};
constexpr int ROW_COUNT = sizeof ROWS / sizeof ROWS[0];

}  // namespace

void setUpPart8() {
  setColour(0xB256);
  buildRamp(0x0821, 0xB256, shadeRampB);
  setRamp(shadeRampB);
}

void stepPart8() {
  DemoState& d = demoState;
  stepAbove(d.shadePhase, 1, 23, 20);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.animFrame, 5, ANIM_PART8.frames - 1, 0);
  vertexFrame(*currentObject, ANIM_PART8, d.animFrame, 1);
}

void framePart8(Page* page) {
  setSpin(0, 76, 3, 42);
  setMaterialMode(2, 0);
  clearFrame(page);

  enlargeQuad(64, 64, textureHull);

  const Part8Row& row = ROWS[cueRow(demoState.cue, ROW_COUNT)];
  drawCurrentObject(row.x, row.y, 0, 6);
  // Later copies are drawn over earlier ones.
  for (const EchoCopy& c : row.copies) copyHalfAddEight(page, c.sx, 92, 3, c.dx, c.dy, 64, 26);
}
