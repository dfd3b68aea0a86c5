#include "showpreview.h"

#include <algorithm>
#include <cmath>

#include "engine3d/meshloader.h"
#include "engine3d/pipeline.h"
#include "engine3d/sceneobject.h"
#include "engine3d/tables.h"
#include "engine3d/transforms.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "image.h"
#include "runtime/page.h"

namespace {

Page page;
TransformSet view;

struct Files {
  Bytes mesh[12], second6, third6, second10, coords0, coords4, coords5, coords6, coords6b;
};

void load(int slot, const Bytes& b) { loadMesh(sceneObjects[slot], b.data(), uint32_t(b.size())); }
void append(int slot, const Bytes& b, int group) { appendMesh(sceneObjects[slot], b.data(), uint32_t(b.size()), group); }

// The slots as start-up loads and shapes them (without the animation tables).
void shapeSlots(const Files& f) {
  SceneObject* o = sceneObjects;
  load(0, f.mesh[0]);
  applyFaceCoords(o[0], f.coords0.data());
  scaleAll(o[0], 80);
  load(2, f.mesh[2]);
  scaleGroup(o[2], 1, 396);
  translateGroup(o[2], 0, {0, 0, 417});
  duplicateGroup(o[2], 0, 2);
  load(3, f.mesh[3]);
  setGroup(o[3], 2);
  scaleAll(o[3], 62);
  translateGroup(o[3], 2, {0, -500, 0});
  load(4, f.mesh[4]);
  applyFaceCoords(o[4], f.coords4.data());
  load(5, f.mesh[5]);
  applyFaceCoords(o[5], f.coords5.data());
  load(6, f.mesh[6]);
  applyFaceCoords(o[6], f.coords6.data());
  translateAll(o[6], {0, -50, 0});
  scaleAll(o[6], 135);
  append(6, f.second6, 2);
  applyFaceCoordsFrom(o[6], f.coords6b.data(), 1181);
  append(6, f.third6, 1);
  translateGroup(o[6], 0, {0, -750, 0});
  scaleGroup(o[6], 1, 320);
  translateGroup(o[6], 1, {0, 100, 0});
  scaleAll(o[6], 300);
  scaleGroup(o[6], 2, 36);
  append(7, f.mesh[7], 0);
  scaleGroup(o[7], 0, 5000);
  translateGroup(o[7], 0, {0, -1, 0});
  scaleAll(o[7], 100);
  load(8, f.mesh[8]);
  scaleAll(o[8], 550);
  recomputeVertexNormals(o[8]);
  load(9, f.mesh[9]);
  scaleAll(o[9], 280);
  load(10, f.mesh[10]);
  setGroup(o[10], 1);
  append(10, f.second10, 2);
  scaleGroup(o[10], 2, 192);
  append(10, f.second10, 3);
  scaleGroup(o[10], 3, 212);
  load(11, f.mesh[11]);
  load(1, f.mesh[1]);
  scaleAll(o[1], 640);
}

// The head-light reaches only the lower quarter of a ramp; the preview brightens it for the eye.
uint32_t brighter(uint32_t c) {
  auto ch = [&](int s) { return std::min<uint32_t>(255, ((c >> s) & 255) * 2) << s; };
  return ch(16) | ch(8) | ch(0);
}

}  // namespace

bool writeShowPreviews(const std::string& dir, const BankGeometry& g) {
  static int32_t cosine[COSINE_ENTRIES];
  buildCosineTable(cosine);
  buildReciprocalTable();
  Files f;
  for (int k = 0; k < 12; ++k) f.mesh[k] = meshFile(g.meshes.slot[size_t(k)]);
  f.second6 = meshFile(g.meshes.mesh6Second);
  f.third6 = meshFile(g.meshes.mesh6Third);
  f.second10 = meshFile(g.meshes.mesh10Second);
  f.coords0 = faceCoordTable(g.meshes.slot[0]);
  f.coords4 = faceCoordTable(g.meshes.slot[4]);
  f.coords5 = faceCoordTable(g.meshes.slot[5]);
  f.coords6 = faceCoordTable(g.meshes.slot[6]);
  f.coords6b = faceCoordTable(g.meshes.mesh6Second);
  for (SceneObject& o : sceneObjects) {
    resetObject(o);
    o.vertexCount = o.faceCount = 0;
  }
  shapeSlots(f);

  // Every material lit flat: material 2 through the amber ramp, the others through the blue.
  setTargetPage(&page);
  setClipRect(0, 0, PAGE_WIDTH - 1, PAGE_HEIGHT - 1);
  setDepthRange(-50000, 50000);
  setEnvMap(0);
  for (int m = 0; m < 16; ++m) setMaterialMode(2, m);
  buildRamp(0x2000, 0xFD20, shadeRampA);
  buildRamp(0x0841, 0xC6FF, shadeRampB);

  const int32_t angles[6][3] = {{0, 0, 0}, {512, 0, 0}, {256, 0, 0}, {768, 0, 0}, {0, 256, 0}, {0, 768, 0}};
  bool ok = true;
  for (int s = 0; s < 12; ++s) {
    const SceneObject& o = sceneObjects[s];
    if (o.faceCount <= 1) continue;  // the lattice and the point cloud are drawn as lines
    double r = 1;
    for (int v = 1; v <= o.vertexCount; ++v)
      r = std::max(r, std::sqrt(double(o.vertices[v].x) * o.vertices[v].x + double(o.vertices[v].y) * o.vertices[v].y +
                                double(o.vertices[v].z) * o.vertices[v].z));
    // Depth offset for a picture radius of about 100 pixels at shift 6.
    int32_t depth = int32_t(r * 64 / 100 * 1000) - 660160;
    Image img(3 * PAGE_WIDTH, 2 * PAGE_HEIGHT);
    for (int k = 0; k < 6; ++k) {
      for (uint16_t& p : page.pixels) p = 0x1082;
      for (Mat4& m : view.matrix) matFromEuler(m, angles[k][0], angles[k][1], angles[k][2]);
      drawObject(o, view, PAGE_WIDTH / 2, PAGE_HEIGHT / 2, depth, 6);
      for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
          img.set((k % 3) * PAGE_WIDTH + x, (k / 3) * PAGE_HEIGHT + y, brighter(fromRgb565(page.pixels[y * PAGE_WIDTH + x])));
    }
    ok &= writePng(dir + "/show_slot" + std::to_string(s) + ".png", img);
  }
  return ok;
}
