// Part 10: the closing object, a caption ticker and the logo in a flickering grey, with a picture
// ORed over all that darkens as the show closes; black once the script has ended.

#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "base/noise.h"
#include "base/pageutil.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/setup.h"

namespace {

int32_t clampTo(int32_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

}  // namespace

// A grey of brightness k: red = blue = k, green = 2k, each clamped to its channel.
uint16_t logoGrey(int32_t k) {
  const int32_t rb = clampTo(k, 31), g = clampTo(2 * k, 63);
  return static_cast<uint16_t>(rb << 11 | g << 5 | rb);
}

void framePart10(Page* page) {
  setOrbitMode(0);
  setUpPart(10);
  selectObject(9);
  setTargetPage(page);
  clearFrame(page);
  const DemoState& d = demoState;
  if (d.finished) return;  // the frame stays black while the show ends

  drawCurrentObject(100, 170, 0, 6);

  // At its last position (column 405) the last row reads one byte into the spare blank row.
  blitBandBlend(captionStrip, CAPTION_WIDTH, CAPTION_HEIGHT, 0, 15, static_cast<uint16_t>(d.countA), 0, captionRamp3);

  const int32_t n = noiseTexture[d.tick];
  int32_t v = d.phase + (n >> 2) - 18;
  if (d.countA > 350) v += (n >> 4) + 7;
  buildRamp(0x0841, logoGrey(v + 6), captionRamp2);
  blitSpriteBlend(logoImage, captionRamp2, 8, 122, LOGO_WIDTH, LOGO_HEIGHT);

  blitPageIndexedOr(picture6, shadeLevel(6, d.phase));
}
