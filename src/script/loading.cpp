#include "script/loading.h"

#include "script/demostate.h"

void showLoading(int checkpoint) {
  demoState.loadProgress = checkpoint < 0 ? 0 : checkpoint > 319 ? 319 : checkpoint;
  setOrbitMode(0);
  demoState.phase = static_cast<uint8_t>(demoState.phase + 1);
  if (demoState.phase == 11) demoState.phase = 8;
  demoState.countC = static_cast<uint16_t>(demoState.loadProgress);
}

void drawOpeningPart(Page*) {}
