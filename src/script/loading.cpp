#include "script/loading.h"

#include "base/pageutil.h"
#include "engine3d/pipeline.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "hardware/hardware.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/timeline.h"

namespace {
constexpr uint32_t DARK = 0x0002;
}

void showLoading(int checkpoint) {
  DemoState& d = demoState;
  d.loadProgress = checkpoint < 0 ? 0 : checkpoint > 319 ? 319 : checkpoint;
  setOrbitMode(0);
  animateTransforms(0);
  stepPart0();
  // Without a registered frame (the music started on its own, as its tests do) there is
  // nothing to draw into or present.
  Page* frame = offscreenFrame();
  if (!frame) return;
  drawCurrentPart(frame);  // part 0's frame: start-up shows the loading screen before part 1
  copyFrame(&d.snapshot, frame);
  presentFrame();
  waitVblank();
  flipPages();
}

void stepPart0() {
  DemoState& d = demoState;
  d.shadePhase = static_cast<uint8_t>(d.shadePhase + 1);
  if (d.shadePhase == 11) d.shadePhase = 8;
  d.panoramaColumn = static_cast<uint16_t>(d.loadProgress);
}

void framePart0(Page* page) {
  DemoState& d = demoState;
  drawPartPicture(7);
  setTextureA(textureMarbleDark);
  // A dark band for the object to turn in.
  setColour(DARK);
  for (int y = 125; y <= 184; ++y) drawLine(0, y, 319, y);
  drawObject(*currentObject, *currentTransforms, 150, 100, 0, 6);
  // Dark scan lines over the whole picture (the pipeline leaves its last face's colour).
  setColour(DARK);
  for (int y = 0; y <= 236; y += 2) drawLine(0, y, 319, y);
  // The progress bar: one column at checkpoint 0, reaching column 319 from checkpoint 219.
  setColour(0xFF9F);
  int x1 = d.loadProgress + 100;
  if (x1 > 319) x1 = 319;
  for (int y = 160; y <= 167; ++y) drawLine(100, y, x1, y);
  drawMaskTwoTone(bankLoadingMask.data, 8, 67, 85, 23, 0xFF9F, 0xBDD7);
  setColour(DARK);
  setTargetPage(page);
  blitViewOr(panorama, 640, d.panoramaColumn, d.panoramaRow, shadeLevel(SLOT_PANORAMA, d.shadePhase));
}
