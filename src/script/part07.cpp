// Part 7: the tumbling figure over a flickering picture with a ticker along the bottom; a short
// flash at each cue after the first.
#include "audio/music.h"
#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "base/noise.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/setup.h"

void framePart7(Page* page) {
  const uint32_t t = musicPosition();  // the frame's one time
  setOrbitMode(0);
  setUpPart(7);
  selectObject(2);
  setMaterialMode(0, 1);
  setMaterialMode(2, 2);
  setMaterialMode(1, 0);
  setTargetPage(page);

  const DemoState& d = demoState;
  blitPageIndexed(picture7, shadeLevel(7, noiseTexture[d.tick] + d.phase));
  blitBandBlend(longStrip, LONG_STRIP_WIDTH, LONG_STRIP_HEIGHT, 0, 215, static_cast<uint16_t>(d.countA), 0,
                captionRamp1);
  setTextureA(texture1);

  if (d.cue == 0) {
    drawCurrentObject(225, 100, (d.countB * 512) % 65536, 6);
    return;
  }
  drawCurrentObject(225, 100, d.countB * 512 - 128000, 6);
  flashSince(t, pathOrigin, 8, 56);
}
