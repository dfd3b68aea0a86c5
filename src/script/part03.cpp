// Part 3: the screen object in front of a flickering picture between moving bars and scrollers;
// the object's live-screen faces show the previous frame's screen.
#include "audio/music.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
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

struct Part3Row {
  int16_t barsColumn, barsRow;  // base column of the vertical bars, base row of the horizontal ones
  int16_t stripColumn, bandRow;
  int8_t path;
  int16_t x;
  int32_t depth;  // added to D
};

constexpr Part3Row ROWS[] = {
    {257, 7, 260, 10, 3, 100, 0},     // cue 0
    {67, 13, 70, 16, 4, 220, 90000},  // cue 1
    {267, 3, 270, 6, 8, 100, 60000},  // cue 2
    {53, 5, 56, 8, 7, 220, 50000},    // cue 3 and above
};
constexpr int ROW_COUNT = sizeof ROWS / sizeof ROWS[0];

constexpr uint32_t PART3_START = partStart(3);

}  // namespace

void setUpPart3() {
  pathFirstKey = 1;
  cameraPath = &cameraPaths[3];
  demoState.travel = 0;
  pathKeyStep = 0;
}

void stepPart3() {
  DemoState& d = demoState;
  stepAbove(d.shadePhase, 1, 5, 2);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  if (d.travel <= 251) d.travel += 2;
}

void framePart3(Page* page) {
  const uint32_t t = musicPosition();  // the frame's one time

  const DemoState& d = demoState;
  drawPartPicture(flickerLevel());
  setTextureA(textureCircuit);

  const int32_t w = swingOffset(t);
  const uint16_t e = static_cast<uint16_t>((t >> 10) % 360);
  const Part3Row& row = ROWS[cueRow(d.cue, ROW_COUNT)];
  const int32_t depth = (d.travel % 256) * 256 + row.depth;

  drawBarsV(row.barsColumn, 0x3985, w, 1);
  drawBarsH(row.barsRow, 0x3985, SWING_STEPS - w, 1);
  blitTurnedBlend(scrollStrip, 20, SCROLL_STRIP_WIDTH, static_cast<uint16_t>(row.stripColumn), 0, 0, e,
                  screenScrollerRamp);
  blitBandBlend(scrollStrip, SCROLL_STRIP_WIDTH, SCROLL_STRIP_HEIGHT, 0, static_cast<uint16_t>(row.bandRow), e, 0,
                screenScrollerRamp);
  drawBarsV(row.barsColumn, 0x41C6, 26 - w, 0);
  drawBarsH(row.barsRow, 0x41C6, w, 0);

  cameraPath = &cameraPaths[row.path];
  drawCurrentObject(row.x, 170, depth, 6);

  // Feedback: the screen from row 45 on, shrunk, onto the object's texture for the next frame.
  copyHalfNoBlue(page, 160, 22, 3, textureCircuit, 160, 3, 96, 76, 256);

  if (d.cue == 0) flashOnPresentSince(t, PART3_START, 10, 63);
}
