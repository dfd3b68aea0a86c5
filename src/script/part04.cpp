// Part 4: the animated figure in a textured tunnel between letterbox bars, with strips and
// swinging lines at the sides, the panorama ORed over all and faster scrolling bands.

#include "audio/music.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "raster/lines.h"
#include "raster/tunnel.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

namespace {

enum DecorationKind : uint8_t { LINE, STRIP, STRIP_REVERSED };

// A full-height line at column x + wSign * w, or the thin strip at column x.
struct Decoration {
  DecorationKind kind;
  int16_t x;
  int8_t wSign;
  uint16_t colour;
};

struct Decorations {
  int count;
  Decoration items[6];
};

constexpr Decorations DECORATIONS[] = {
    {3, {{LINE, 285, -1, 0x3189}, {STRIP_REVERSED, 269, 0, 0}, {LINE, 259, 1, 0x5290}}},  // cue 0
    {3, {{LINE, 19, 1, 0x3189}, {STRIP, 29, 0, 0}, {LINE, 45, -1, 0x5290}}},              // cue 1
    {6,
     {{LINE, 287, 1, 0x3189},
      {STRIP, 297, 0, 0},
      {LINE, 313, -1, 0x5290},
      {LINE, 33, -1, 0x3189},
      {STRIP_REVERSED, 17, 0, 0},
      {LINE, 7, 1, 0x5290}}},  // cue 2
    {6,
     {{LINE, 17, 1, 0x3189},
      {STRIP, 27, 0, 0},
      {LINE, 43, -1, 0x5290},
      {LINE, 303, -1, 0x3189},
      {STRIP_REVERSED, 287, 0, 0},
      {LINE, 277, 1, 0x5290}}},  // cue 3 and above
};

struct View {
  int8_t path;
  int16_t x, y;
  int32_t depth;  // added to D
  int8_t s;
  uint16_t panoramaOffset;  // added to the panorama's column
};

constexpr View VIEWS[] = {
    {7, 100, 170, 0, 6, 0},          // cue 0
    {8, 210, 170, 0, 6, 90},         // cue 1
    {9, 120, 170, 0, 7, 180},        // cue 2
    {10, 220, 170, 230000, 7, 270},  // cue 3 and above
};
constexpr int ROW_COUNT = sizeof VIEWS / sizeof VIEWS[0];
static_assert(sizeof DECORATIONS / sizeof DECORATIONS[0] == ROW_COUNT);

constexpr uint32_t PART4_START = partStart(4);

void drawDecoration(const Decoration& dec, int32_t w, uint16_t s) {
  const int32_t x = dec.x + dec.wSign * w;
  switch (dec.kind) {
    case LINE: drawAddLineColour(dec.colour, x, 0, x, 239); break;
    case STRIP:
      blitTurnedBlend(thinStrip, THIN_STRIP_HEIGHT, THIN_STRIP_WIDTH, static_cast<uint16_t>(x), 0, 0, s, scrollerRamp);
      break;
    case STRIP_REVERSED:
      // At the top of the page this reads up to 22 bytes into the strip's blank spare row.
      blitTurnedBlendReversed(thinStrip, THIN_STRIP_HEIGHT, THIN_STRIP_WIDTH, static_cast<uint16_t>(x), 0, 0, s,
                              scrollerRamp);
      break;
  }
}

}  // namespace

void setUpPart4() {
  cameraPath = &cameraPaths[7];
  demoState.travel = 0;
  pathKeyStep = 0;
  pathFirstKey = 0;
}

void stepPart4() {
  DemoState& d = demoState;
  selectObject(4);
  stepAbove(d.shadePhase, 1, 13, 1);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.travel, 2, 255, 0);
  stepAbove(d.panoramaColumn, 1, 12, 0);
  stepAbove(d.panoramaRow, 1, 15, 3);
  stepAbove(d.finFrame, 1, ANIM_PART4A.frames - 1, 0);
  d.animFrame = (d.animFrame + 5) % ANIM_PART4_BODY.frames;
  stepAbove(d.tentacleFrameB, 1, ANIM_PART4B.frames - 1, 0);
  stepAbove(d.tentacleFrameC, 1, ANIM_PART4C.frames - 1, 0);
  vertexFrame(*currentObject, ANIM_PART4_BODY, d.animFrame, 1);
  vertexFrame(*currentObject, ANIM_PART4A, d.finFrame, 59);
  vertexFrame(*currentObject, ANIM_PART4B, d.tentacleFrameB, 285);
  vertexFrame(*currentObject, ANIM_PART4C, d.tentacleFrameC, 305);
}

void framePart4(Page*) {
  const uint32_t t = musicPosition();  // the frame's one time
  drawLetterbox(22, 219, 239);

  const DemoState& d = demoState;
  setTextureA(textureHull);
  drawTunnel(currentTransforms->matrix[0], textureHull, d.travel, 25);

  const int32_t w = swingOffset(t);
  const uint16_t s = static_cast<uint16_t>((t >> 11) % 22);
  setTextureA(textureScales);

  const int row = cueRow(d.cue, ROW_COUNT);
  const Decorations& decorations = DECORATIONS[row];
  for (int i = 0; i < decorations.count; ++i) drawDecoration(decorations.items[i], w, s);

  const View& view = VIEWS[row];
  cameraPath = &cameraPaths[view.path];
  drawCurrentObject(view.x, view.y, (d.travel % 256) * 256 + view.depth, view.s);

  blitViewOr(panorama, PANORAMA_WIDTH, static_cast<uint16_t>(d.panoramaColumn + view.panoramaOffset), d.panoramaRow,
             shadeLevel(SLOT_PANORAMA, d.shadePhase));
  drawScrollingBands((t >> 10) % PAGE_WIDTH);

  if (d.cue == 0) flashOnPresentSince(t, PART4_START, 10, 63);
}
