#include "script/setup.h"

#include "base/pixelwork.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"
#include "fx2d/blit.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "hardware/hardware.h"
#include "script/demostate.h"

uint8_t partSetUpDone[PART_COUNT];

namespace {

// Turns off the spins of transforms 0..14 and sets their matrices square (transform 15 keeps its state).
void commonSteps() {
  for (int r = 0; r < 15; ++r) {
    setSpin(r, 0, 0, 0);
    matFromEuler(transformSet.matrix[r], 0, 0, 0);
  }
  demoState.cue = 0;
}

void zeroAngles(int r) {
  transformSet.yaw[r] = 0;
  transformSet.pitch[r] = 0;
  transformSet.roll[r] = 0;
}

void setUpPart1() {
  setColour(0xFF37);
  buildRamp(0x2800, 0xFF3B, shadeRampB);
  setRamp(shadeRampB);
}

void setUpPart2() {
  pathFirstKey = 2;
  cameraPath = &cameraPaths[3];
  pathKeyStep = 0;
  setColour(0xFF37);
  buildRamp(0x2800, 0xFF3B, shadeRampB);
  setRamp(shadeRampB);
  setMaterialMode(0, 0);
  setMaterialMode(4, 3);
  demoState.countA = 0;
}

void setUpPart3() {
  pathFirstKey = 1;
  cameraPath = &cameraPaths[3];
  demoState.countB = 0;
  pathKeyStep = 0;
}

void setUpPart4() {
  cameraPath = &cameraPaths[7];
  demoState.countB = 0;
  pathKeyStep = 0;
  pathFirstKey = 0;
}

void setUpPart5() {
  zeroAngles(2);
  setOrbitMode(0);
  setColour(0xF705);
  buildRamp(0x4A01, 0xF705, shadeRampB);
  setRamp(shadeRampB);
  setMaterialMode(1, 0);
  setTextureA(texture6);
  demoState.countB = 800;
}

// Part 6 also paints its two textures: a tinted sample of the last frame into texture 5
// and four caption rows into texture 9.
void setUpPart6() {
  setTextureB(texture9);
  setMaterialMode(0, 0);
  brightenAsShown(offscreenFrame());  // the sample is of the frame as it was shown, flash and all
  copyHalfTinted(offscreenFrame(), 20, 16, 2, texture5, 2, 3, 138, 48, 256);
  cameraPath = &cameraPaths[8];
  pathKeyStep = 0;
  pathFirstKey = 0;
  demoState.countB = 0;
  demoState.countA = 0;
  setColour(0xFD1C);
  buildRamp(0xA246, 0xFD1C, shadeRampB);
  setColour(0xF707);
  buildRamp(0x4A01, 0xF7C9, shadeRampA);
  transformSet.yaw[2] = 1536;
  transformSet.pitch[2] = 1024;
  transformSet.roll[2] = 2048;
  setSpin(2, 48, -28, -20);
  fillRect(texture9, 1, 1, 82, 82, 256, 0);
  for (int i = 0; i < 4; ++i) {
    blitIntoTexture(bankCaptionImage.data, 724, 17, 1, 6 + 18 * i, 32 * i, 0, captionPalette, 128, texture9);
  }
}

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
  demoState.countA = 120;
}

void setUpPart8() {
  setColour(0xB256);
  buildRamp(0x0821, 0xB256, shadeRampB);
  setRamp(shadeRampB);
}

void setUpPart9() {
  setOrbitMode(0);
  selectObject(8);
  setSpin(0, 30, 20, 10);
  setMaterialMode(1, 0);
  setColour(0xACAD);
  buildRamp(0x0001, 0xF7DF, shadeRampB);
  setRamp(shadeRampB);
  demoState.countB = 0;
}

void setUpPart10() {
  setSpin(0, 30, 20, 10);
  setMaterialMode(2, 0);
  setColour(0x610C);
  buildRamp(0x0821, 0x610C, shadeRampB);
  setRamp(shadeRampB);
  demoState.phase = 20;
  demoState.countA = 140;
}

void (*const partSetUps[PART_COUNT])() = {
    nullptr,    setUpPart1, setUpPart2, setUpPart3, setUpPart4,  setUpPart5,
    setUpPart6, setUpPart7, setUpPart8, setUpPart9, setUpPart10,
};

}  // namespace

void setUpPart(int p) {
  if (p < 1 || p >= PART_COUNT || partSetUpDone[p]) return;
  const bool skipping = skipPixels;  // the textures a set-up paints are read by later frames
  skipPixels = false;
  commonSteps();
  partSetUps[p]();
  partSetUpDone[p] = 1;
  skipPixels = skipping;
}
