#include "script/setup.h"

#include "script/demostate.h"

uint8_t partSetUpDone[11];

void setUpPart(int p) {
  if (p < 1 || p > 10 || partSetUpDone[p]) return;
  demoState.cue = 0;
  partSetUpDone[p] = 1;
}
