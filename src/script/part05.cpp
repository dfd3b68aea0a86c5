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
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/partstep.h"

void setUpPart5() {
  zeroAngles(2);
  setColour(0xF705);
  buildRamp(0x4A01, 0xF705, shadeRampB);
  setRamp(shadeRampB);
  setMaterialMode(1, 0);
  setTextureA(textureHullCold);
  demoState.travel = 800;
}

void stepPart5() {
  DemoState& d = demoState;
  setSpin(2, 20, 0, 0);
  setSpin(0, 17, 1, 32);
  stepAbove(d.shadePhase, 1, 22, 20);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  if (d.travel < 800) d.travel += 12;
  // The falling drops of slot 3 climb a little every frame and fall back every 53rd.
  d.dropCount += 1;
  if (d.dropCount == 53) {
    d.dropCount = 0;
    raiseVertices(sceneObjects[3], -1040);
  } else {
    raiseVertices(sceneObjects[3], 20);
  }
  stepAbove(d.animFrame, 1, ANIM_PART5.frames - 1, 0);
  vertexFrame(sceneObjects[1], ANIM_PART5, d.animFrame, 1);
}

void framePart5(Page*) {
  const uint32_t t = musicPosition();  // the frame's one time

  const DemoState& d = demoState;
  drawPartPicture(flickerLevel());

  drawCurrentObject(103, 117, d.travel * 256 - 175000, 6);
  drawWireframe(*currentObject, bankEdgeList5, 0);
  selectObject(1);
  drawCurrentObject(223, 77, d.travel * 256 - 100000, 6);

  // The cue sequencer moves pathOrigin to each cue's position; the flash is brighter from cue 1 on.
  // Every frame redraws the picture first, and part 6's set-up, which samples the last one,
  // brightens it as it was shown: the flash can wait for the copy.
  flashOnPresentSince(t, pathOrigin, 10, d.cue <= 0 ? 32 : 56);
}
