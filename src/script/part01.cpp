// Part 1: the wired figure in a shaded tunnel between letterbox bars and scrolling bands, the
// loading screen wiped away band by band at its start and a fade to white at its end.
#include "audio/music.h"
#include "base/pageutil.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "raster/tunnel.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

namespace {

constexpr Placement PLACEMENTS[] = {
    {108, 140, -190000, 5},  // cue 0
    {118, 130, -110000, 6},  // cue 1
    {178, 120, -70000, 6},   // cue 2
    {118, 130, -110000, 6},  // cue 3
    {178, 120, -70000, 6},   // cue 4
    {128, 110, -90000, 6},   // cue 5 and above
};
constexpr int PLACEMENT_ROWS = sizeof PLACEMENTS / sizeof PLACEMENTS[0];

}  // namespace

void setUpPart1() {
  setColour(0xFF37);
  buildRamp(0x2800, 0xFF3B, shadeRampB);
  setRamp(shadeRampB);
}

void stepPart1() {
  DemoState& d = demoState;
  stepAbove(d.travel, 8, 255, 0);
  stepAbove(d.animFrame, 1, ANIM_PART1.frames - 1, 0);
  vertexFrame(sceneObjects[10], ANIM_PART1, d.animFrame, 1);
}

void framePart1(Page*) {
  const uint32_t t = musicPosition();  // the frame's one time
  TransformSet& transforms = *currentTransforms;
  transforms.matrix[1] = transforms.matrix[0];  // both vertex groups turn alike this frame

  drawTunnelShaded(transforms.matrix[0], textureIndexVeins, shadeTable(SLOT_VEINS), demoState.travel, 25);

  setTextureA(textureHullWarm);
  setSpin(0, 15, 6, -21);
  setSpin(2, -50, 44, -27);
  setSpin(3, 44, -54, 25);
  setMaterialMode(1, 0);
  setMaterialMode(2, 1);
  drawCurrentObject(PLACEMENTS[cueRow(demoState.cue, PLACEMENT_ROWS)]);

  drawLetterbox(22, 219, 237);  // rows 238 and 239 keep what the page held
  drawScrollingBands((t >> 11) % PAGE_WIDTH);

  // The loading screen shrinks band by band; rows 236..239 of the snapshot are black.
  if (demoState.cue == 0) {
    wipeBands(demoState.snapshot.pixels, static_cast<int32_t>(t >> 15) * 640);
  }
  // Every frame of the part redraws rows 0..237 before reading them: the flash can wait for the copy.
  if (demoState.cue == 5 && t > 1760000) brightenOnPresent(static_cast<uint16_t>((t - 1760000) >> 12));
}
