// Part 10: the closing object, a caption ticker and the logo in a flickering grey, with a picture
// ORed over all that darkens as the show closes; black once the script has ended.

#include "base/noise.h"
#include "base/pageutil.h"
#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

namespace {

int32_t clampTo(int32_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

}  // namespace

// A grey of brightness k: red = blue = k, green = 2k, each clamped to its channel.
uint16_t logoGrey(int32_t k) {
  const int32_t rb = clampTo(k, 31), g = clampTo(2 * k, 63);
  return static_cast<uint16_t>(rb << 11 | g << 5 | rb);
}

void setUpPart10() {
  setSpin(0, 30, 20, 10);
  setMaterialMode(2, 0);
  setColour(0x610C);
  buildRamp(0x0821, 0x610C, shadeRampB);
  setRamp(shadeRampB);
  demoState.shadePhase = 20;
  demoState.scrollColumn = 140;
}

void stepPart10() {
  DemoState& d = demoState;
  d.tick = static_cast<uint16_t>(d.tick + 1);
  // The phase window narrows towards the end of the part.
  int hi = 23, lo = 19;
  if (d.scrollColumn > 290) {
    int w = (405 - d.scrollColumn) >> 2;
    if (w <= 9) {
      hi = 10;
      lo = 6;
    } else if (w <= 23) {
      hi = w;
      lo = w - 4;
    }
  }
  stepAbove(d.shadePhase, 1, hi, lo);
  d.animFrame += 3;
  stepAbove(d.scrollColumn, 1, 405, 405);
}

void framePart10(Page* page) {
  clearFrame(page);
  const DemoState& d = demoState;
  if (d.finished) return;  // the frame stays black while the show ends

  drawCurrentObject(100, 170, 0, 6);

  // At its last position (column 405) the last row reads one byte into the spare blank row.
  blitBandBlend(captionStrip, CAPTION_WIDTH, CAPTION_HEIGHT, 0, 15, static_cast<uint16_t>(d.scrollColumn), 0,
                closingTickerRamp);

  const int32_t n = noiseTexture[d.tick];
  int32_t v = d.shadePhase + (n >> 2) - 18;
  if (d.scrollColumn > 350) v += (n >> 4) + 7;
  buildRamp(0x0841, logoGrey(v + 6), logoRamp);
  blitSpriteBlend(logoImage, logoRamp, 8, 122, LOGO_WIDTH, LOGO_HEIGHT);

  orPartPicture(d.shadePhase);
}
