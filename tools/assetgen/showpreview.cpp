#include "showpreview.h"

#include <algorithm>
#include <cmath>

#include "base/page.h"
#include "base/tables.h"
#include "engine3d/pipeline.h"
#include "engine3d/sceneobject.h"
#include "engine3d/slotrecipe.h"
#include "engine3d/transforms.h"
#include "fx2d/bank.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "image.h"

namespace {

Page page;
TransformSet view;

// The generator's meshes and tables in the recipe's source order.
struct Sources {
  Bytes bytes[SLOT_SOURCES];
  BankAsset assets[SLOT_SOURCES];
};

// The slots as start-up loads and shapes them (without the animation tables).
void shapeSlots(Sources& s) {
  for (int k = 0; k < SLOT_SOURCES; ++k) s.assets[k] = {s.bytes[k].data(), uint32_t(s.bytes[k].size())};
  for (const SlotStep* step = slotRecipe; step; step = runSlotRecipe(step, s.assets, {})) {
  }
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
  static Sources f;
  for (int k = 0; k < 12; ++k) f.bytes[SOURCE_SLOT_MESH + k] = meshFile(g.meshes.slot[size_t(k)]);
  f.bytes[SOURCE_MESH6_SECOND] = meshFile(g.meshes.mesh6Second);
  f.bytes[SOURCE_MESH6_THIRD] = meshFile(g.meshes.mesh6Third);
  f.bytes[SOURCE_MESH10_SECOND] = meshFile(g.meshes.mesh10Second);
  f.bytes[SOURCE_FACE_COORDS0] = faceCoordTable(g.meshes.slot[0]);
  f.bytes[SOURCE_FACE_COORDS4] = faceCoordTable(g.meshes.slot[4]);
  f.bytes[SOURCE_FACE_COORDS5] = faceCoordTable(g.meshes.slot[5]);
  f.bytes[SOURCE_FACE_COORDS6_FIRST] = faceCoordTable(g.meshes.slot[6]);
  f.bytes[SOURCE_FACE_COORDS6_SECOND] = faceCoordTable(g.meshes.mesh6Second);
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
          img.set((k % 3) * PAGE_WIDTH + x, (k / 3) * PAGE_HEIGHT + y,
                  brighter(fromRgb565(page.pixels[y * PAGE_WIDTH + x])));
    }
    ok &= writePng(dir + "/show_slot" + std::to_string(s) + ".png", img);
  }
  return ok;
}
