// Part 2: a flickering picture, a vertical scroller between two swinging lines, and the point
// cloud with its wireframe over the animated figure, placed anew at every cue.
#include "audio/music.h"
#include "engine3d/sceneobject.h"
#include "engine3d/wireframe.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "raster/lines.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

namespace {

struct Part2Row {
  Placement place;
  bool opensWithFlash;  // the resting row: the white flash at the part's start
};

constexpr Part2Row ROWS[] = {
    {{100, 170, 0, 6}, true},         // cue 0
    {{100, 160, -20000, 7}, false},   // cue 1
    {{80, 240, -80000, 8}, false},    // cue 2
    {{100, 170, 0, 6}, true},         // cue 3
    {{190, 160, -25000, 7}, false},   // cue 4
    {{280, 240, -100000, 8}, false},  // cue 5
    {{100, 170, 0, 6}, true},         // cue 6
    {{170, 160, -10000, 7}, false},   // cue 7
    {{200, 240, -40000, 8}, false},   // cue 8
    {{100, 170, 0, 6}, true},         // cue 9
    {{190, 160, -25000, 7}, false},   // cue 10
    {{280, 240, -100000, 8}, false},  // cue 11
    {{100, 170, 0, 6}, true},         // cue 12 and above
};
constexpr int ROW_COUNT = sizeof ROWS / sizeof ROWS[0];

constexpr uint32_t PART2_START = partStart(2);

}  // namespace

void setUpPart2() {
  pathFirstKey = 2;
  cameraPath = &cameraPaths[3];
  pathKeyStep = 0;
  setColour(0xFF37);
  buildRamp(0x2800, 0xFF3B, shadeRampB);
  setRamp(shadeRampB);
  setMaterialMode(0, 0);
  setMaterialMode(4, 3);
  demoState.scrollColumn = 0;
}

void stepPart2() {
  DemoState& d = demoState;
  d.shadePhase = static_cast<uint8_t>(d.shadePhase + 1);
  if (d.shadePhase == 28) d.shadePhase = 16;
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.travel, 2, 255, 0);
  stepAbove(d.scrollColumn, 1, 359, 0);
  d.animFrame = (d.animFrame + 1) % ANIM_PART2.frames;
  vertexFrame(sceneObjects[0], ANIM_PART2, d.animFrame, 1);
}

void framePart2(Page*) {
  const uint32_t t = musicPosition();  // the frame's one time

  const DemoState& d = demoState;
  drawPartPicture((flickerLevel() + 7) >> 2);

  const int32_t w = swingOffset(t);
  drawAddLineColour(0x3189, 197 + w, 0, 197 + w, 239);
  blitTurnedBlend(scrollStrip, 20, SCROLL_STRIP_WIDTH, 200, 0, 0, static_cast<uint16_t>(d.scrollColumn), scrollerRamp);
  drawAddLineColour(0x5290, 223 - w, 0, 223 - w, 239);

  setTextureA(textureMarble, textureMarbleTransposed);
  const Part2Row& row = ROWS[cueRow(d.cue, ROW_COUNT)];
  drawCurrentObject(row.place);
  drawWireframe(*currentObject, bankEdgeList2, 0);
  selectObject(0);
  drawCurrentObject(row.place);

  if (row.opensWithFlash) flashOnPresentSince(t, PART2_START, 10, 63);
}
