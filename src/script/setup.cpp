#include "script/setup.h"

#include "base/pixelwork.h"
#include "engine3d/transforms.h"
#include "script/demostate.h"
#include "script/parts.h"

uint8_t partSetUpDone[PART_COUNT];

namespace {

// Turns off the spins of transforms 0..14 and sets their matrices square (transform 15 keeps its state).
void commonSteps() {
  for (int r = 0; r < 15; ++r) {
    setSpin(r, 0, 0, 0);
    matFromEuler(transformSet.matrix[r], 0, 0, 0);
  }
  // The timeline runs a cue's action only when the step began at the cue just before it, so a
  // number left over from the last part would lose the first action.
  demoState.cue = 0;
}

}  // namespace

void setUpPart(int p) {
  if (p < 1 || p >= PART_COUNT || partSetUpDone[p]) return;
  const bool skipping = skipPixels;  // the textures a set-up paints are read by later frames
  skipPixels = false;
  commonSteps();
  partRows[p].setUp();
  partSetUpDone[p] = 1;
  skipPixels = skipping;
}
