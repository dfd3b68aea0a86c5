/*
 * Takes the program from its first table to the start of part 1. runStartup registers the frame,
 * sets up tables, transforms and scene object 0, then opens the hardware and prepares the assets.
 * From there showLoading draws a loading frame between the slow steps, while buildSceneObjects
 * fills the other object slots. The music starts just before the last loading frame, and part 1 is
 * set up after it.
 */
#include "runtime/startup.h"

#include "audio/music.h"
#include "engine3d/fixedpoint.h"
#include "engine3d/tables.h"
#include "engine3d/meshloader.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "runtime/hardware.h"
#include "runtime/noise.h"
#include "runtime/random.h"
#include "script/demostate.h"
#include "script/loading.h"
#include "script/setup.h"

namespace {

void load(SceneObject& object, const BankAsset& mesh) { loadMesh(object, mesh.data, mesh.size); }
void append(SceneObject& object, const BankAsset& mesh, int group) {
  appendMesh(object, mesh.data, mesh.size, group);
}

// Loads and shapes the twelve scene-object slots, with the loading checkpoints between them.
void buildSceneObjects() {
  // Slot 0 is not touched here: runStartup loads it before the first checkpoint.
  SceneObject* s = sceneObjects;

  load(s[2], bankSlotMesh[2]);
  scaleGroup(s[2], 1, 396);
  translateGroup(s[2], 0, {0, 0, 417});
  duplicateGroup(s[2], 0, 2);
  showLoading(20);

  load(s[3], bankSlotMesh[3]);
  // The mesh must be in group 2 before the translateGroup below can move it.
  setGroup(s[3], 2);
  scaleAll(s[3], 62);
  translateGroup(s[3], 2, {0, -500, 0});
  showLoading(26);

  load(s[4], bankSlotMesh[4]);
  applyFaceCoords(s[4], bankFaceCoords4.data);
  showLoading(30);

  load(s[5], bankSlotMesh[5]);
  applyFaceCoords(s[5], bankFaceCoords5.data);
  showLoading(33);

  load(s[6], bankSlotMesh[6]);
  applyFaceCoords(s[6], bankFaceCoords6First.data);
  translateAll(s[6], {0, -50, 0});
  scaleAll(s[6], 135);
  append(s[6], bankMesh6Second, 2);
  applyFaceCoordsFrom(s[6], bankFaceCoords6Second.data, 1181);
  append(s[6], bankMesh6Third, 1);
  translateGroup(s[6], 0, {0, -750, 0});
  scaleGroup(s[6], 1, 320);
  translateGroup(s[6], 1, {0, 100, 0});
  // Runs after both appends, so it scales the added meshes on top of their own group factors;
  // group 2 gets its 36 only afterwards.
  scaleAll(s[6], 300);
  scaleGroup(s[6], 2, 36);
  showLoading(36);

  decodePictures();
  showLoading(60);

  append(s[7], bankSlotMesh[7], 0);
  scaleGroup(s[7], 0, 5000);
  translateGroup(s[7], 0, {0, -1, 0});
  scaleAll(s[7], 100);
  showLoading(98);

  load(s[8], bankSlotMesh[8]);
  scaleAll(s[8], 550);
  recomputeVertexNormals(s[8]);
  showLoading(110);

  load(s[9], bankSlotMesh[9]);
  scaleAll(s[9], 280);
  showLoading(120);

  load(s[10], bankSlotMesh[10]);
  setGroup(s[10], 1);
  showLoading(125);

  append(s[10], bankMesh10Second, 2);
  scaleGroup(s[10], 2, 192);
  append(s[10], bankMesh10Second, 3);
  scaleGroup(s[10], 3, 212);
  showLoading(130);

  load(s[11], bankSlotMesh[11]);
  showLoading(135);

  load(s[1], bankSlotMesh[1]);
  scaleAll(s[1], 640);
  showLoading(140);
}

}  // namespace

void runStartup(Page* frame) {
  // Comes before any checkpoint, since showLoading returns without drawing while no frame is
  // registered.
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
  // The same angles as the yaw, pitch and roll just stored, so matrix 0 agrees with them.
  matFromEuler(transformSet.matrix[0], 256, 128, 128);
  load(sceneObjects[0], bankSlotMesh[0]);
  applyFaceCoords(sceneObjects[0], bankFaceCoords0.data);
  scaleAll(sceneObjects[0], 80);

  openHardware();
  // Seeded with a constant before the noise is drawn, so the texture is the same on each run.
  seedRandom(33333);
  makeNoiseTexture();
  setClipRect(0, 0, 319, 239);
  setDepthRange(-50000, 50000);
  volumeBarPending = 0;
  orbitMode = 0;
  setPerspective(0);
  setEnvMap(1);
  prepareAssets();
  demoState.part = 0;
  showLoading(0);
  setCpuClock(160);
  showLoading(1);
  showLoading(15);

  buildSceneObjects();

  currentObject = &sceneObjects[0];
  pathKeyStep = 0;
  cameraPath = &cameraPaths[0];
  pathFirstKey = 2;
  pathOrigin = 0;
  setMaterialMode(0, 0);
  setMaterialMode(2, 2);
  setMaterialMode(4, 3);
  setMaterialMode(5, 5);
  setMaterialMode(1, 1);
  setMaterialMode(4, 9);
  showLoading(150);
  setRamp(shadeRampB);
  setCpuClock(240);
  startMusic();
  // The bar is full here: 310 + 100 is cut to column 319. This frame stays behind as the snapshot
  // part 1's wipe reads, so it is drawn while the part is still 0.
  showLoading(310);
  setUpPart(1);
  demoState.part = 1;
}
