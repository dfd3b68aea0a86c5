// Part 7: the tumbling figure over a flickering picture with a ticker along the bottom; a short
// flash at each cue after the first.
#include "audio/music.h"
#include "fx2d/assets.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

// setUpPart has just zeroed the spins and squared the matrices but not the angles, which still
// hold whatever earlier parts left, so the starting angles are set here.
void setUpPart7() {
  setColour(0xFD1E);
  buildRamp(0x4180, 0xFF9E, shadeRampA);
  transformSet.yaw[0] = 4096;
  zeroAngles(2);
  transformSet.pitch[0] = 0;
  transformSet.roll[0] = 0;
  setSpin(0, 24, 28, 16);
  setSpin(1, 4, 20, 12);
  setSpin(2, 24, -28, -16);
  demoState.scrollColumn = 120;
}

void stepPart7() {
  DemoState& d = demoState;
  stepAbove(d.shadePhase, 1, 25, 22);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  d.travel += 2;
  // At cue 0 travel starts over from 0; later it stays at 255, which rests the object at depth
  // offset 255 * 512 - 128000 = 2560.
  if (d.travel > 255) d.travel = d.cue > 0 ? 255 : 0;
  d.animFrame = (d.animFrame + 3) % ANIM_PART7.frames;
  // Limit and reset are equal, so the ticker stops: from 120 in threes it reaches 1728 after 536
  // steps.
  stepAbove(d.scrollColumn, 3, 1728, 1728);
  vertexFrame(*currentObject, ANIM_PART7, d.animFrame, 43);
  vertexFrame(*currentObject, ANIM_PART7, (d.animFrame + 19) % ANIM_PART7.frames, 159);
}

void framePart7(Page*) {
  const uint32_t t = musicPosition();  // the frame's one time
  setMaterialMode(0, 1);
  setMaterialMode(2, 2);
  setMaterialMode(1, 0);

  const DemoState& d = demoState;
  drawPartPicture(flickerLevel());
  blitBandBlend(longStrip, LONG_STRIP_WIDTH, LONG_STRIP_HEIGHT, 0, 215, static_cast<uint16_t>(d.scrollColumn), 0,
                tickerRamp);
  setTextureA(textureVeins);

  if (d.cue == 0) {
    // The depth repeats every 128 units of travel, as 128 * 512 = 65536.
    drawCurrentObject(225, 100, (d.travel * 512) % 65536, 6);
    return;
  }
  drawCurrentObject(225, 100, d.travel * 512 - 128000, 6);
  flashSince(t, pathOrigin, 8, 56);
}
