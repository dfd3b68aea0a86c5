/*
 * Brings the program from nothing to the first frame of part 1 in one fixed sequence. The slot
 * recipe runs in two stages, with the hardware opening and asset preparation between them. Most
 * results go into globals that the frame loop and the parts read later, so the order of the calls
 * matters more than any value passed along.
 */
#include "main/startup.h"

#include "audio/music.h"
#include "base/fixedpoint.h"
#include "base/noise.h"
#include "base/random.h"
#include "base/tables.h"
#include "engine3d/sceneobject.h"
#include "engine3d/slotrecipe.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "hardware/hardware.h"
#include "script/demostate.h"
#include "script/loading.h"
#include "script/setup.h"

namespace {

// The slots' recipe shows the loading screen at its checkpoints and unpacks the pictures midway.
constexpr SlotHooks STARTUP_HOOKS = {showLoading, decodePictures, nullptr};

}  // namespace

void runStartup(Page* frame) {
  // presentFrame copies from this pointer, so it is set before anything can be shown.
  setOffscreenFrame(frame);
  buildReciprocalTable();
  buildCosineTable(cosineStorage);
  currentTransforms = &transformSet;
  resetTransforms(transformSet);
  orbitMode = 0;
  transformSet.yaw[0] = 256;
  transformSet.pitch[0] = 128;
  transformSet.roll[0] = 128;
  setSpin(0, 2, 13, 2);
  setSpin(1, 33, 20, 16);
  matFromEuler(transformSet.matrix[0], 256, 128, 128);
  const SlotStep* otherSlots = runSlotRecipe(slotRecipe, bankSlotSources(), STARTUP_HOOKS);  // slot 0

  // Must come before setCpuClock, which writes through the register window taken here.
  openHardware();
  seedRandom(33333);
  makeNoiseTexture();
  setClipRect(0, 0, 319, 239);
  setDepthRange(-50000, 50000);
  volumeBarPending = 0;
  orbitMode = 0;
  setPerspective(0);
  setEnvMap(1);
  prepareAssets();
  prepareCameraPaths();
  demoState.part = 0;
  showLoading(0);
  setCpuClock(160);
  showLoading(1);
  showLoading(15);

  // Carries on from the step where the first call stopped.
  runSlotRecipe(otherSlots, bankSlotSources(), STARTUP_HOOKS);

  currentObject = &sceneObjects[0];
  pathKeyStep = 0;
  cameraPath = &cameraPaths[0];
  pathFirstKey = 2;
  pathOrigin = 0;
  setMaterialMode(0, 0);
  setMaterialMode(2, 2);
  // The mode comes first: material 3 gets mode 4, as material 9 does below.
  setMaterialMode(4, 3);
  setMaterialMode(5, 5);
  setMaterialMode(1, 1);
  setMaterialMode(4, 9);
  showLoading(150);
  setRamp(shadeRampB);
  setCpuClock(240);
  startMusic(showLoading);
  showLoading(310);
  setUpPart(1);
  demoState.part = 1;
}
