// Part 5: the falling drops with their wireframe and the second object over a flickering
// picture, both sinking into depth; a flash at each cue.
#include "audio/music.h"
#include "engine3d/sceneobject.h"
#include "engine3d/wireframe.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "raster/lines.h"
#include "base/noise.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/setup.h"

namespace {
constexpr int32_t EDGES_5 = 1230;
}  // namespace

void framePart5(Page* page) {
  const uint32_t t = musicPosition();  // the frame's one time
  setOrbitMode(0);
  setUpPart(5);
  selectObject(3);
  setTargetPage(page);

  const DemoState& d = demoState;
  blitPageIndexed(picture11, shadeLevel(11, noiseTexture[d.tick] + d.phase));

  drawCurrentObject(103, 117, d.countB * 256 - 175000, 6);
  drawWireframe(*currentObject, bankEdgeList5.data, EDGES_5, 0);
  selectObject(1);
  drawCurrentObject(223, 77, d.countB * 256 - 100000, 6);

  // The cue sequencer moves pathOrigin to each cue's position; the flash is brighter from cue 1 on.
  // Every frame redraws the picture first, and part 6's set-up, which samples the last one,
  // brightens it as it was shown: the flash can wait for the copy.
  flashOnPresentSince(t, pathOrigin, 10, d.cue <= 0 ? 32 : 56);
}
