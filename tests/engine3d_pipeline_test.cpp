// The mesh pipeline: projection, culling, outcodes, shading, order, and a cube drawn into a page.
#include <gtest/gtest.h>

#include <cstring>

#include "base/tables.h"
#include "engine3d/pipeline.h"
#include "engine3d_meshfixture.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "raster/polyjob.h"

namespace {

struct Pipeline : ::testing::Test {
  TransformSet set;
  static Page page;

  void SetUp() override {
    buildCosineTable(cosineStorage);
    buildReciprocalTable();
    std::memset(&set, 0, sizeof set);
    resetTransforms(set);
    std::memset(&page, 0, sizeof page);
    setTargetPage(&page);
    setClipRect(0, 0, 319, 239);
    setDepthRange(-50000, 50000);
    setEnvMap(0);
    setPerspective(0);
    for (int m = 0; m < 16; ++m) setMaterialMode(MODE_FLAT, m);
    for (int i = 0; i < RAMP_ENTRIES; ++i) {
      shadeRampA[i] = static_cast<uint16_t>(0x1000 + i);
      shadeRampB[i] = static_cast<uint16_t>(0x2000 + i);
    }
  }

  // An object of loose vertices and faces, written directly (1-based corners), ready to draw.
  SceneObject& object(std::initializer_list<MeshVertex> vertices, std::initializer_list<MeshFace> faces = {}) {
    SceneObject& obj = freshObject();
    int i = 0;
    for (const MeshVertex& v : vertices) obj.vertices[++i] = v;
    obj.vertexCount = static_cast<uint16_t>(i);
    int f = 0;
    for (const MeshFace& face : faces) obj.faces[++f] = face;
    obj.faceCount = static_cast<uint16_t>(f);
    obj.ready = 1;
    return obj;
  }
};
Page Pipeline::page;

// A face with corners a, b, c, a material and a normal; texture coordinates 0.
MeshFace face(int32_t a, int32_t b, int32_t c, int32_t material = 2, Vec3 n = {0, 0, 127}) {
  MeshFace f{};
  f.a = static_cast<uint16_t>(a);
  f.b = static_cast<uint16_t>(b);
  f.c = static_cast<uint16_t>(c);
  f.material = static_cast<int16_t>(material);
  f.nx = static_cast<int16_t>(n.x);
  f.ny = static_cast<int16_t>(n.y);
  f.nz = static_cast<int16_t>(n.z);
  return f;
}

uint32_t faceOf(const DrawEntry& e) { return (e.packedFace >> 16) & 0x7FFF; }

TEST_F(Pipeline, ProjectionDividesByDepthAndMirrorsThroughTheCentre) {
  struct Case {
    int32_t x, y, z, depthOffset, sx, sy;
  } cases[] = {
      {100, 50, 0, 0, 151, 116},     {-100, -50, 0, 0, 169, 124},
      {0, 0, 0, 0, 160, 120},        {100, 0, 100, 0, 150, 120},  // d = (660160 - 25600) / 1000 + 1 = 635
      {1, 1, 0, -661660, 96, 56},                                 // (K - 256 z) / 1000 + 1 = 0 is taken as 1
      {90, 0, 0, -670160, 800, 120},                              // d = -9: behind the centre, mirrored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SceneObject& obj = object({{c.x, c.y, c.z, 0}});
    drawObject(obj, set, 160, 120, c.depthOffset, 6);
    EXPECT_EQ(projectedVertices[1].sx, c.sx);
    EXPECT_EQ(projectedVertices[1].sy, c.sy);
    EXPECT_EQ(projectedVertices[1].z, c.z);
  }
  EXPECT_EQ(projectedVertices[0].sx, 0);  // the spare vertex is never written
}

TEST_F(Pipeline, NothingHappensUntilTheObjectIsReady) {
  SceneObject& obj = object({{100, 50, 0, 0}, {0, 100, 0, 0}, {-100, 0, 0, 0}}, {face(1, 3, 2)});
  obj.ready = 0;
  projectedVertices[1] = {-7, -7, -7};
  drawListLength = -1;
  drawObject(obj, set, 160, 120, 0, 6);
  EXPECT_EQ(projectedVertices[1].sx, -7);
  EXPECT_EQ(drawListLength, -1);

  obj.ready = 1;
  obj.faceCount = 0;  // vertices only: projected, nothing listed
  drawObject(obj, set, 160, 120, 0, 6);
  EXPECT_EQ(projectedVertices[1].sx, 151);
  EXPECT_EQ(drawListLength, -1);
}

TEST_F(Pipeline, CullingAndOutcodes) {
  // Corners 1, 3, 2 run clockwise on the screen; the reversed face is a back face; 4 lies on
  // the line from 1 to 3.
  SceneObject& obj =
      object({{100, 50, 0, 0},
              {0, -100, 0, 0},
              {-100, 50, 0, 0},
              {0, 50, 0, 0},
              {3000, 0, 0, 0},
              {3000, 50, 0, 0},
              {4000, 0, 0, 0},
              {0, 0, 60000, 0}},
             {face(1, 3, 2), face(1, 2, 3), face(1, 4, 3), face(0, 0, 0), face(5, 3, 2), face(5, 7, 6), face(1, 8, 2)});
  // Faces 5 and 6 reach beyond the left clip edge: 5 with one corner (clipped), 6 with all
  // three (dropped). Face 7 has a corner beyond the far depth plane.
  drawObject(obj, set, 160, 120, 0, 6);
  ASSERT_EQ(drawListLength, 3);
  EXPECT_EQ(faceOf(drawList[0]), 1u);
  EXPECT_EQ(drawList[0].packedFace & PACKED_CLIP_BIT, 0u);
  EXPECT_EQ(faceOf(drawList[1]), 5u);
  EXPECT_NE(drawList[1].packedFace & PACKED_CLIP_BIT, 0u);
  EXPECT_EQ(faceOf(drawList[2]), 7u);
  EXPECT_NE(drawList[2].packedFace & PACKED_CLIP_BIT, 0u);
}

TEST_F(Pipeline, FacesAreOrderedFarToNearStably) {
  // One triangle at three depths; faces 2 and 4, and 3 and 5, have equal keys.
  SceneObject& obj = object({{100, 50, 30, 0},
                             {0, -100, 20, 0},
                             {-100, 50, 10, 0},
                             {100, 50, -80, 0},
                             {0, -100, -80, 0},
                             {-100, 50, -80, 0},
                             {100, 50, 800, 0},
                             {0, -100, 800, 0},
                             {-100, 50, 800, 0}},
                            {face(7, 9, 8), face(1, 3, 2), face(4, 6, 5), face(1, 3, 2), face(4, 6, 5)});
  drawObject(obj, set, 160, 120, 0, 6);
  ASSERT_EQ(drawListLength, 5);
  const uint32_t order[5] = {3, 5, 2, 4, 1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(faceOf(drawList[i]), order[i]) << i;
  EXPECT_EQ(drawList[2].depthKey, 7);    // (10 + 20 + 30) >> 3
  EXPECT_EQ(drawList[0].depthKey, -30);  // -240 >> 3
}

TEST_F(Pipeline, LongListsKeepTheOrderOfAStableSort) {
  // 3,000 copies of a triangle at scattered depths with many equal keys, the keys spanning about
  // 600 values (one bucket a key) and about 1,800 (byte-wise passes).
  for (const int32_t step : {8, 24}) {
    SCOPED_TRACE(step);
    SceneObject& obj = freshObject(1);
    uint32_t seed = 12345;
    const int faces = 3000;
    for (int f = 0; f < faces; ++f) {
      seed = seed * 1103515245u + 12345u;
      const int32_t z = static_cast<int32_t>((seed >> 16) % 200) * step - 100 * step;
      obj.vertices[3 * f + 1] = {-100, 50, z, 0};
      obj.vertices[3 * f + 2] = {0, -100, z, 0};
      obj.vertices[3 * f + 3] = {100, 50, z, 0};
      obj.faces[f + 1] = face(3 * f + 1, 3 * f + 2, 3 * f + 3);
    }
    obj.vertexCount = 3 * faces;
    obj.faceCount = faces;
    obj.ready = 1;
    drawObject(obj, set, 160, 120, 0, 6);
    ASSERT_EQ(drawListLength, faces);
    for (int i = 1; i < faces; ++i) {
      const DrawEntry& a = drawList[i - 1];
      const DrawEntry& b = drawList[i];
      ASSERT_LE(a.depthKey, b.depthKey) << i;
      if (a.depthKey == b.depthKey) {
        ASSERT_LT(faceOf(a), faceOf(b)) << i;
      }
    }
    EXPECT_GT(drawList[faces - 1].depthKey - drawList[0].depthKey, 50 * step);
  }
}

TEST_F(Pipeline, HeadLightShadesLitFacesThroughTheirRamp) {
  setMaterialMode(MODE_TEXTURED, 4);
  struct Case {
    int32_t material;
    Vec3 normal;
    uint32_t colour;
  } cases[] = {
      {2, {0, 0, 0}, 0x1002},     {2, {0, 0, 8}, 0x1003},   {2, {0, 0, 127}, 0x1011},
      {2, {120, 0, -50}, 0x1002}, {3, {0, 0, 127}, 0x2011},  // lit, but not material 2: ramp B
      {4, {0, 0, 127}, 0x2002},                              // not lit: index 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    SceneObject& obj =
        object({{100, 50, 0, 0}, {0, -100, 0, 0}, {-100, 50, 0, 0}}, {face(1, 3, 2, c.material, c.normal)});
    drawObject(obj, set, 160, 120, 0, 6);
    ASSERT_EQ(drawListLength, 1);
    EXPECT_EQ(drawList[0].packedFace & 0xFFFF, c.colour);
    EXPECT_EQ(drawState.colour, c.colour);
    EXPECT_EQ(drawState.materialIndex, c.material);
    EXPECT_EQ(drawState.ramp, c.material == 2 ? shadeRampA : shadeRampB);
  }
  // The normal turns with the group of corner a (at the origin, so its position stays):
  // yaw 768 brings (127, 0, 0) onto the viewing axis.
  SceneObject& obj = object({{0, 0, 0, 1}, {100, 0, 0, 0}, {0, 100, 0, 0}}, {face(1, 2, 3, 2, {127, 0, 0})});
  drawObject(obj, set, 160, 120, 0, 6);
  ASSERT_EQ(drawListLength, 1);
  EXPECT_EQ(drawList[0].packedFace & 0xFFFF, 0x1002u);
  matFromEuler(set.matrix[1], 768, 0, 0);
  drawObject(obj, set, 160, 120, 0, 6);
  ASSERT_EQ(drawListLength, 1);
  EXPECT_EQ(drawList[0].packedFace & 0xFFFF, 0x1011u);
}

TEST_F(Pipeline, EnvironmentCoordinatesFollowTheRotatedVertexNormals) {
  setEnvMap(1);
  setMaterialMode(MODE_ENVMAP, 1);
  SceneObject& obj = object({{100, 50, 0, 0}, {0, -100, 0, 0}, {-100, 50, 0, 0}}, {face(1, 3, 2, 1)});
  obj.faces[1].ua = 9;
  obj.vertexNormals[1] = {0, 0, 127};
  obj.vertexNormals[2] = {127, -128, 0};
  obj.vertexNormals[3] = {-3, 3, 0};
  drawObject(obj, set, 160, 120, 0, 6);
  EXPECT_EQ(envCoords[1], 128 | (128 << 8));
  EXPECT_EQ(envCoords[2], 191 | (64 << 8));
  EXPECT_EQ(envCoords[3], 126 | (129 << 8));
  // The textured fillers leave the job as it was handed over.
  EXPECT_EQ(polyJob.v[0].u, 128);
  EXPECT_EQ(polyJob.v[2].u, 191);  // corner c is vertex 2
  EXPECT_EQ(polyJob.v[2].v, 64);

  setMaterialMode(MODE_TEXTURED, 1);  // not env-mapped: the face's own coordinates
  drawObject(obj, set, 160, 120, 0, 6);
  EXPECT_EQ(polyJob.v[0].u, 9);
}

TEST_F(Pipeline, CubeDrawsASolidLitSilhouette) {
  SceneObject& cube = freshObject(1);
  ASSERT_EQ(loadFixture(cube, cubeMesh(400)), 1);
  // Turned so that three faces show: the front one facing the light is brightest.
  matFromEuler(set.matrix[0], 64, 48, 0);
  drawObject(cube, set, 160, 120, 0, 6);
  ASSERT_EQ(drawListLength, 6);  // three visible quads

  int lit = 0;
  uint16_t shades[3] = {};
  int shadeCount = 0;
  int left = 320, right = -1, top = 240, bottom = -1;
  for (int y = 0; y < PAGE_HEIGHT; ++y) {
    for (int x = 0; x < PAGE_WIDTH; ++x) {
      const uint16_t p = page.pixels[y * PAGE_WIDTH + x];
      if (p == 0) continue;
      ++lit;
      ASSERT_EQ(p & 0xF000, 0x1000) << "only ramp A colours";
      bool known = false;
      for (int s = 0; s < shadeCount; ++s) known |= shades[s] == p;
      if (!known) {
        ASSERT_LT(shadeCount, 3) << "at most three shades";
        shades[shadeCount++] = p;
      }
      left = x < left ? x : left;
      right = x > right ? x : right;
      top = y < top ? y : top;
      bottom = y > bottom ? y : bottom;
    }
  }
  EXPECT_EQ(shadeCount, 3);
  // The silhouette: around the projection axis, inside the page, and convex without cracks:
  // every row and every column it covers is one unbroken run.
  EXPECT_GT(lit, 4000);
  EXPECT_GT(left, 0);
  EXPECT_LT(right, 319);
  EXPECT_GT(top, 0);
  EXPECT_LT(bottom, 239);
  EXPECT_NEAR((left + right) / 2, 160, 12);
  EXPECT_NEAR((top + bottom) / 2, 120, 12);
  auto oneRun = [](const uint16_t* p, int count, int stride) {
    int runs = 0;
    for (int i = 0; i < count; ++i)
      if (p[i * stride] != 0 && (i == 0 || p[(i - 1) * stride] == 0)) ++runs;
    return runs <= 1;
  };
  for (int y = 0; y < PAGE_HEIGHT; ++y) EXPECT_TRUE(oneRun(&page.pixels[y * PAGE_WIDTH], PAGE_WIDTH, 1)) << y;
  for (int x = 0; x < PAGE_WIDTH; ++x) EXPECT_TRUE(oneRun(&page.pixels[x], PAGE_HEIGHT, PAGE_WIDTH)) << x;
  // The face pointing at the viewer is the brightest and covers the centre.
  uint16_t brightest = 0;
  for (int s = 0; s < 3; ++s) brightest = shades[s] > brightest ? shades[s] : brightest;
  EXPECT_EQ(page.pixels[120 * PAGE_WIDTH + 160], brightest);
}

TEST_F(Pipeline, NearerSolidsCoverFartherOnesWhateverTheirFaceOrder) {
  // The near cube comes first in face order; the far one, appended after it, overlaps it.
  SceneObject& obj = freshObject(1);
  ASSERT_EQ(loadFixture(obj, cubeMesh(150, 2)), 1);
  translateAll(obj, {0, 0, 600});
  const std::vector<uint8_t> far = cubeMesh(300, 3);
  ASSERT_EQ(appendMesh(obj, far.data(), static_cast<uint32_t>(far.size()), 1), 1);
  translateGroup(obj, 1, {-300, 0, -600});
  drawObject(obj, set, 160, 120, 0, 6);
  EXPECT_EQ(page.pixels[120 * PAGE_WIDTH + 160], 0x1011);  // near cube, lit through ramp A
  EXPECT_EQ(page.pixels[120 * PAGE_WIDTH + 172], 0x1011);  // where both cover the page
  EXPECT_EQ(page.pixels[120 * PAGE_WIDTH + 200], 0x2011);  // far cube alone, ramp B
}

}  // namespace
