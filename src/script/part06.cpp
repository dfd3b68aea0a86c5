// Part 6: the screen object whose texture is repainted every frame with a tinted copy of the
// screen and moving captions, over a flickering picture between moving bars.
#include "audio/music.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "raster/lines.h"
#include "base/noise.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/setup.h"

namespace {

struct Part6Row {
  int16_t barsColumn, barsRow;  // X and Y of the vertical and horizontal bars
  int8_t path;
  Placement place;  // d is added to D
};

constexpr Part6Row ROWS[] = {
    {262, 6, 8, {100, 100, 220000, 7}},   // cue 0
    {42, 16, 7, {240, 90, 0, 6}},         // cue 1
    {242, 32, 10, {70, 120, 90000, 7}},   // cue 2
    {24, 22, 9, {200, 80, 0, 6}},         // cue 3
    {252, 12, 3, {60, 110, 280000, 7}},   // cue 4
    {25, 152, 5, {260, 88, 0, 6}},        // cue 5
    {225, 182, 4, {80, 130, 320000, 7}},  // cue 6
    {37, 197, 2, {190, 70, 0, 6}},        // cue 7 and above
};
constexpr int ROW_COUNT = sizeof ROWS / sizeof ROWS[0];

constexpr uint32_t PART6_START = partStart(6);

// The object's texture: the frame as it still stands (the picture shown two frames ago), tinted,
// with the thin, wide and caption strips moving over it.
void paintScreenTexture(const Page* page, int countA) {
  copyHalfTinted(page, 20, 16, 2, texture5, 2, 3, 138, 48, 256);
  const uint16_t slow = static_cast<uint16_t>(countA >> 1);
  blitIntoTexture(thinStrip, THIN_STRIP_WIDTH, THIN_STRIP_HEIGHT, 8, 36, slow, 0, captionRamp6, 128, texture5);
  blitIntoTextureTurned(thinStrip, THIN_STRIP_HEIGHT, THIN_STRIP_WIDTH, 80, 3, 0, slow, captionRamp6, 47, texture5);
  blitIntoTextureTurned(wideStrip, WIDE_STRIP_HEIGHT, WIDE_STRIP_WIDTH, 90, 3, 0, slow, captionRamp7, 47, texture5);
  blitIntoTexture(captionStrip, CAPTION_WIDTH, CAPTION_HEIGHT, 8, 6, static_cast<uint16_t>(countA), 0, captionRamp6,
                  128, texture5);
}

}  // namespace

void framePart6(Page* page) {
  const uint32_t t = musicPosition();  // the frame's one time
  setOrbitMode(1);
  setUpPart(6);
  selectObject(6);
  setSpin(1, 33, 20, 16);
  setTargetPage(page);

  const DemoState& d = demoState;
  paintScreenTexture(page, d.countA);
  blitPageIndexed(picture8, shadeLevel(8, noiseTexture[d.tick] + d.phase));

  setTextureA(texture5);
  const int32_t w = swingOffset(t);
  const Part6Row& row = ROWS[cueRow(d.cue, ROW_COUNT)];
  drawBarsV(row.barsColumn, 0x39C6, w, 1);
  drawBarsH(row.barsRow, 0x39C6, SWING_STEPS - w, 1);
  drawBarsV(row.barsColumn, 0x4207, 26 - w, 0);
  drawBarsH(row.barsRow, 0x4207, w, 0);

  cameraPath = &cameraPaths[row.path];
  drawCurrentObject(row.place.x, row.place.y, (d.countB % 256) * 256 + row.place.d, row.place.s);

  if (d.cue == 0) flashSince(t, PART6_START, 10, 63);
}
