// Part 6: the screen object whose texture is repainted every frame with a tinted copy of the
// screen and moving captions, over a flickering picture between moving bars.
#include "audio/music.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "hardware/hardware.h"
#include "raster/lines.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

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
void paintScreenTexture(const Page* page, int scrollColumn) {
  copyHalfTinted(page, 20, 16, 2, textureBrushedScreen, 2, 3, 138, 48, 256);
  const uint16_t slow = static_cast<uint16_t>(scrollColumn >> 1);
  blitIntoTexture(thinStrip, THIN_STRIP_WIDTH, THIN_STRIP_HEIGHT, 8, 36, slow, 0, screenCaptionRamp, 128,
                  textureBrushedScreen);
  blitIntoTextureTurned(thinStrip, THIN_STRIP_HEIGHT, THIN_STRIP_WIDTH, 80, 3, 0, slow, screenCaptionRamp, 47,
                        textureBrushedScreen);
  blitIntoTextureTurned(wideStrip, WIDE_STRIP_HEIGHT, WIDE_STRIP_WIDTH, 90, 3, 0, slow, screenWideStripRamp, 47,
                        textureBrushedScreen);
  blitIntoTexture(captionStrip, CAPTION_WIDTH, CAPTION_HEIGHT, 8, 6, static_cast<uint16_t>(scrollColumn), 0,
                  screenCaptionRamp, 128, textureBrushedScreen);
}

}  // namespace

// Part 6 also paints its two textures: a tinted sample of the last frame into
// textureBrushedScreen and four caption rows into textureCaptions.
void setUpPart6() {
  setTextureB(textureCaptions);
  setMaterialMode(0, 0);
  brightenAsShown(offscreenFrame());  // the sample is of the frame as it was shown, flash and all
  copyHalfTinted(offscreenFrame(), 20, 16, 2, textureBrushedScreen, 2, 3, 138, 48, 256);
  cameraPath = &cameraPaths[8];
  pathKeyStep = 0;
  pathFirstKey = 0;
  demoState.travel = 0;
  demoState.scrollColumn = 0;
  setColour(0xFD1C);
  buildRamp(0xA246, 0xFD1C, shadeRampB);
  setColour(0xF707);
  buildRamp(0x4A01, 0xF7C9, shadeRampA);
  transformSet.yaw[2] = 1536;
  transformSet.pitch[2] = 1024;
  transformSet.roll[2] = 2048;
  setSpin(2, 48, -28, -20);
  fillRect(textureCaptions, 1, 1, 82, 82, 256, 0);
  for (int i = 0; i < 4; ++i) {
    blitIntoTexture(bankCaptionImage.data, 724, 17, 1, 6 + 18 * i, 32 * i, 0, captionPalette, 128, textureCaptions);
  }
}

void stepPart6() {
  DemoState& d = demoState;
  stepAbove(d.shadePhase, 1, 23, 20);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.travel, 2, 255, 0);
  stepAbove(d.scrollColumn, 1, 405, 0);
}

void framePart6(Page* page) {
  const uint32_t t = musicPosition();  // the frame's one time
  setSpin(1, 33, 20, 16);

  const DemoState& d = demoState;
  paintScreenTexture(page, d.scrollColumn);
  drawPartPicture(flickerLevel());

  setTextureA(textureBrushedScreen);
  const int32_t w = swingOffset(t);
  const Part6Row& row = ROWS[cueRow(d.cue, ROW_COUNT)];
  drawBarsV(row.barsColumn, 0x39C6, w, 1);
  drawBarsH(row.barsRow, 0x39C6, SWING_STEPS - w, 1);
  drawBarsV(row.barsColumn, 0x4207, 26 - w, 0);
  drawBarsH(row.barsRow, 0x4207, w, 0);

  cameraPath = &cameraPaths[row.path];
  drawCurrentObject(row.place.x, row.place.y, (d.travel % 256) * 256 + row.place.d, row.place.s);

  if (d.cue == 0) flashSince(t, PART6_START, 10, 63);
}
