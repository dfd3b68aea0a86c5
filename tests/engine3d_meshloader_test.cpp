// Mesh loading, appending and duplicating, with face normals, smoothing and vertex normals.
#include <gtest/gtest.h>

#include "engine3d_meshfixture.h"

namespace {

void expectVec(const Vec3& v, int32_t x, int32_t y, int32_t z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
}
Vec3 normalOf(const MeshFace& f) { return {f.nx, f.ny, f.nz}; }

TEST(MeshLoader, TetrahedronRecordsNormalsAndVertexNormals) {
  SceneObject& obj = freshObject();
  const std::vector<uint8_t> file = meshFile({{0, 0, 0, 1}, {64, 0, 0, 0}, {0, 64, 0, 0}, {0, 0, 64, 3}},
                                             {{0, 2, 1, -3}, {0, 1, 3, 2}, {0, 3, 2, 2}, {1, 2, 3, 2}});
  ASSERT_EQ(loadFixture(obj, file), 1);
  EXPECT_EQ(obj.ready, 1);
  ASSERT_EQ(obj.vertexCount, 4);
  ASSERT_EQ(obj.faceCount, 4);
  EXPECT_EQ(obj.vertices[2].x, 64);
  EXPECT_EQ(obj.vertices[1].group, 1);
  EXPECT_EQ(obj.vertices[4].group, 3);
  EXPECT_EQ(obj.faces[1].a, 1);
  EXPECT_EQ(obj.faces[1].b, 3);
  EXPECT_EQ(obj.faces[1].c, 2);
  EXPECT_EQ(obj.faces[1].material, -3);  // sign-extended
  // Axis faces normalise to 256 and clamp to -128; the slanted one to (147, 147, 147) clamped.
  expectVec(normalOf(obj.faces[1]), 0, 0, -128);
  expectVec(normalOf(obj.faces[2]), 0, -128, 0);
  expectVec(normalOf(obj.faces[3]), -128, 0, 0);
  expectVec(normalOf(obj.faces[4]), 127, 127, 127);
  // The accumulator starts at (127, 127, 0): the origin's three faces leave (-1, -1, -128).
  expectVec(obj.vertexNormals[1], -2, -2, -128);
  // (64, 0, 0): (127, 127, 0) + (0, 0, -128) + (0, -128, 0) + (127, 127, 127) = (254, 126, -1).
  expectVec(obj.vertexNormals[2], 127, 113, 0);
}

TEST(MeshLoader, DegenerateFacesGetZeroNormals) {
  SceneObject& obj = freshObject();
  // One vertex named three times, and the spare vertex named three times.
  const std::vector<uint8_t> file = meshFile({{10, 20, 30, 0}, {50, 0, 0, 0}}, {{1, 1, 1, 0}, {-1, -1, -1, 0}});
  ASSERT_EQ(loadFixture(obj, file), 1);
  EXPECT_EQ(obj.faces[2].a, 0);
  expectVec(normalOf(obj.faces[1]), 0, 0, 0);
  expectVec(normalOf(obj.faces[2]), 0, 0, 0);
  // Vertex 2's list holds face 1 three times; three zero normals leave (127, 127, 0), normalised.
  EXPECT_EQ(vertexFaceLists[2].count, 3);
  expectVec(obj.vertexNormals[2], 127, 127, 0);
  // A vertex no face uses keeps the accumulator's start, not normalised.
  expectVec(obj.vertexNormals[1], 127, 127, 0);
}

TEST(MeshLoader, SmallAndHugeFaceNormals) {
  struct Case {
    const char* what;
    FixtureVertex b, c;
    Vec3 normal;
  } cases[] = {
      // cross (8, 127, 0): shifted length 15, so the unshifted product times 256 is used.
      {"shifted length 15", {0, 0, 1, 0}, {127, -8, 0, 0}, {16, 127, 0}},
      // cross (8, 128, 0): shifted (1, 16, 0) has length 16 and is used as it is (the unshifted
      // route would give 15).
      {"shifted length 16", {0, 0, 1, 0}, {128, -8, 0, 0}, {16, 127, 0}},
      // cross (9, 128, 0): the shifted (1, 16, 0) drops what the unshifted route would keep (17).
      {"shifted length 16, rounded", {0, 0, 1, 0}, {128, -9, 0, 0}, {16, 127, 0}},
      // cross (0, -1e8, 4e8): its shifted square is far above 2^30 and measured in 64 bits.
      {"wide", {20000, 0, 0, 0}, {0, 20000, 5000, 0}, {0, -62, 127}},
      {"flat and wide", {20000, 0, 0, 0}, {0, 20000, 0, 0}, {0, 0, 127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& obj = freshObject();
    ASSERT_EQ(loadFixture(obj, meshFile({{0, 0, 0, 0}, c.b, c.c}, {{0, 1, 2, 0}})), 1);
    expectVec(normalOf(obj.faces[1]), c.normal.x, c.normal.y, c.normal.z);
  }
}

TEST(MeshLoader, SmoothingAveragesAboveADotOfEight) {
  // Face 1 lies flat (normal (0, 0, 127)); face 2 shares its edge and tilts by the height h.
  struct Case {
    int16_t h;
    bool averaged;
  } cases[] = {{1300, true}, {1400, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    SceneObject& obj = freshObject();
    ASSERT_EQ(loadFixture(obj, meshFile({{0, 0, 0, 0}, {1000, 0, 0, 0}, {0, 1000, 0, 0}, {500, -100, c.h, 0}},
                                        {{0, 1, 2, 0}, {1, 0, 3, 0}})),
              1);
    if (c.averaged) {  // (0, 0, 127) . (0, 127, 19) = 9: both become ((N1 + N2) * 128) >> 8
      expectVec(normalOf(obj.faces[1]), 0, 63, 73);
      expectVec(normalOf(obj.faces[2]), 0, 63, 73);
    } else {  // (0, 0, 127) . (0, 127, 18) = 8
      expectVec(normalOf(obj.faces[1]), 0, 0, 127);
      expectVec(normalOf(obj.faces[2]), 0, 127, 18);
    }
  }
}

TEST(MeshLoader, SmoothingUsesTheNormalFromTheStartOfEachTurn) {
  // A strip of three faces: face 1 meets faces 2 and 3 along edges; face 1 averages with each
  // from its own starting normal and ends with the last average.
  SceneObject& obj = freshObject();
  ASSERT_EQ(
      loadFixture(obj,
                  meshFile({{0, 0, 0, 0}, {1000, 0, 0, 0}, {0, 1000, 0, 0}, {500, -100, 1300, 0}, {-100, 500, 1300, 0}},
                           {{0, 1, 2, 0}, {1, 0, 3, 0}, {0, 2, 4, 0}})),
      1);
  const Vec3 n3 = normalOf(obj.faces[3]);
  EXPECT_EQ(obj.faces[1].nx, n3.x);
  EXPECT_EQ(obj.faces[1].ny, n3.y);
  EXPECT_EQ(obj.faces[1].nz, n3.z);
  expectVec(normalOf(obj.faces[2]), 0, 63, 73);  // face 2 keeps its average with face 1's start
}

TEST(MeshLoader, VertexListsOverflowAfterTwentyOneFaces) {
  // A flat fan of 25 faces around vertex 1: its list keeps the first 21, the scan finds the rest.
  std::vector<FixtureVertex> v = {{0, 0, 0, 0}};
  std::vector<FixtureFace> f;
  for (int k = 0; k < 26; ++k) v.push_back({static_cast<int16_t>(1000 + 10 * k), static_cast<int16_t>(100 * k), 0, 0});
  for (int k = 0; k < 25; ++k) f.push_back({0, static_cast<int16_t>(k + 1), static_cast<int16_t>(k + 2), 0});
  SceneObject& obj = freshObject();
  ASSERT_EQ(loadFixture(obj, meshFile(v, f)), 1);
  EXPECT_EQ(vertexFaceLists[1].count, 21);
  EXPECT_EQ(vertexFaceLists[1].faces[20], 21u);
  for (int k = 1; k <= 25; ++k) ASSERT_EQ(obj.faces[k].nz, 127) << k;
  // (127, 127, 0) + 25 * (0, 0, 127): all 25 counted (21 alone would give x = 12).
  expectVec(obj.vertexNormals[1], 10, 10, 127);
}

TEST(MeshLoader, PlanarTextureCoordinates) {
  SceneObject& obj = freshObject();
  ASSERT_EQ(loadFixture(obj, meshFile({{-16, 0, 4096, 0}, {4095, 0, -1, 0}, {4096, 0, 33, 0}}, {{0, 1, 2, 0}})), 1);
  const MeshFace& f = obj.faces[1];
  EXPECT_EQ(f.ua, 255);
  EXPECT_EQ(f.va, 0);
  EXPECT_EQ(f.ub, 255);
  EXPECT_EQ(f.vb, 255);
  EXPECT_EQ(f.uc, 0);
  EXPECT_EQ(f.vc, 2);
}

TEST(MeshLoader, PointCloudsAndEmptyMeshes) {
  SceneObject& obj = freshObject();
  obj.vertexNormals[1] = {5, 6, 7};
  ASSERT_EQ(loadFixture(obj, meshFile({{1, 2, 3, 0}}, {})), 1);
  EXPECT_EQ(obj.ready, 1);
  EXPECT_EQ(obj.faceCount, 0);
  expectVec(obj.vertexNormals[1], 5, 6, 7);  // untouched without faces

  SceneObject& none = freshObject(1);
  ASSERT_EQ(loadFixture(none, meshFile({}, {})), 1);  // N = 1: no vertex
  EXPECT_EQ(none.vertexCount, 0);
  EXPECT_EQ(none.ready, 0);
}

TEST(MeshLoader, FilesThatBreakTheLimitsLoadNothing) {
  const std::vector<uint8_t> good = tetrahedronMesh();
  auto withU16 = [&good](size_t at, uint16_t value) {
    std::vector<uint8_t> f = good;
    f[at] = static_cast<uint8_t>(value >> 8);
    f[at + 1] = static_cast<uint8_t>(value);
    return f;
  };
  const size_t faceCountAt = 14 + 8 * 5 + 2, firstCorner = 18 + 8 * 5;
  std::vector<uint8_t> truncated = good;
  truncated.pop_back();
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 13);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"N = 0", withU16(12, 0)},
      {"too many vertices", withU16(12, MAX_VERTICES + 2)},
      {"too many faces", withU16(faceCountAt, MAX_FACES + 1)},
      {"corner on the last record", withU16(firstCorner, 4)},
      {"corner below -1", withU16(firstCorner + 2, 0xFFFE)},
      {"shorter than its faces", truncated},
      {"shorter than the header", headerOnly},
      {"vertex block past the end", withU16(10, 0x7FFF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& obj = freshObject();
    ASSERT_EQ(loadFixture(obj, good), 1);
    // An exact-size copy so that a read past the end shows under the address sanitizer.
    std::vector<uint8_t> exact(c.file);
    EXPECT_EQ(loadMesh(obj, exact.data(), static_cast<uint32_t>(exact.size())), 0);
    EXPECT_EQ(obj.vertexCount, 0);
    EXPECT_EQ(obj.faceCount, 0);
  }
  EXPECT_EQ(loadMesh(freshObject(), nullptr, 0), 0);
}

TEST(MeshLoader, AppendIntoEmptyObjectMatchesLoadWithGroupOffset) {
  SceneObject& loaded = freshObject(0);
  SceneObject& appended = freshObject(1);
  const std::vector<uint8_t> file = tetrahedronMesh();
  loadFixture(loaded, file);
  ASSERT_EQ(appendMesh(appended, file.data(), static_cast<uint32_t>(file.size()), 2), 1);
  ASSERT_EQ(appended.vertexCount, loaded.vertexCount);
  ASSERT_EQ(appended.faceCount, loaded.faceCount);
  for (int i = 1; i <= loaded.vertexCount; ++i) {
    EXPECT_EQ(appended.vertices[i].x, loaded.vertices[i].x);
    EXPECT_EQ(appended.vertices[i].group, loaded.vertices[i].group + 2);
    EXPECT_EQ(appended.vertexNormals[i].z, loaded.vertexNormals[i].z);
  }
  for (int f = 1; f <= loaded.faceCount; ++f)
    EXPECT_EQ(0, std::memcmp(&appended.faces[f], &loaded.faces[f], sizeof(MeshFace))) << f;
}

TEST(MeshLoader, AppendOffsetsCornersAndKeepsOldCoordinates) {
  SceneObject& obj = freshObject();
  const std::vector<uint8_t> tetra = tetrahedronMesh();
  loadFixture(obj, tetra);
  obj.faces[1].ua = 77;
  scaleAll(obj, 512);
  const std::vector<uint8_t> cube = cubeMesh(100, 5);
  ASSERT_EQ(appendMesh(obj, cube.data(), static_cast<uint32_t>(cube.size()), 1), 1);
  EXPECT_EQ(obj.vertexCount, 4 + 8);
  EXPECT_EQ(obj.faceCount, 4 + 12);
  EXPECT_EQ(obj.vertices[2].x, 128);  // the old part keeps its scaling
  EXPECT_EQ(obj.vertices[5].group, 1);
  EXPECT_EQ(obj.faces[1].ua, 77);
  EXPECT_EQ(obj.faces[5].a, 4 + 2);  // cube face (1, 3, 7) -> 2, 4, 8 -> + 4
  EXPECT_EQ(obj.faces[5].material, 5);
  EXPECT_EQ(obj.faces[5].nx, 127);
  EXPECT_EQ(obj.vertices[0].x, 0);
}

std::vector<uint8_t> gridMesh(int vertices, int faces) {
  std::vector<FixtureVertex> v;
  std::vector<FixtureFace> f;
  for (int i = 0; i < vertices; ++i) v.push_back({static_cast<int16_t>(i % 100), static_cast<int16_t>(i / 100), 0, 0});
  for (int j = 0; j < faces; ++j) f.push_back({0, 1, 2, 0});
  return meshFile(v, f);
}

TEST(MeshLoader, AppendRefusesPastEitherCapacity) {
  const std::vector<uint8_t> manyVertices = gridMesh(6000, 1);
  const std::vector<uint8_t> manyFaces = gridMesh(3, 6000);
  for (const std::vector<uint8_t>* mesh : {&manyVertices, &manyFaces}) {
    SceneObject& obj = freshObject();
    ASSERT_EQ(loadFixture(obj, *mesh), 1);
    EXPECT_EQ(appendMesh(obj, mesh->data(), static_cast<uint32_t>(mesh->size()), 0), 0);
    EXPECT_EQ(obj.vertexCount, 0);
    EXPECT_EQ(obj.faceCount, 0);
  }
}

TEST(MeshLoader, DuplicateGroupCopiesItsVerticesAndFaces) {
  SceneObject& obj = freshObject();
  // Group 0: a triangle; group 1: the tetrahedron's four vertices and faces, one face mixed.
  loadFixture(
      obj,
      meshFile({{0, 0, 0, 0}, {9, 0, 0, 0}, {0, 9, 0, 0}, {0, 0, 0, 1}, {64, 0, 0, 1}, {0, 64, 0, 1}, {0, 0, 64, 1}},
               {{0, 1, 2, 0}, {3, 5, 4, 2}, {3, 4, 6, 2}, {3, 6, 5, 2}, {4, 5, 6, 2}, {0, 3, 4, 7}}));
  ASSERT_EQ(duplicateGroup(obj, 1, 2), 1);
  EXPECT_EQ(obj.vertexCount, 11);
  EXPECT_EQ(obj.faceCount, 10);
  EXPECT_EQ(obj.vertices[8].x, 0);
  EXPECT_EQ(obj.vertices[9].x, 64);
  EXPECT_EQ(obj.vertices[9].group, 2);
  EXPECT_EQ(obj.faces[7].a, 8);  // face 2 (4, 6, 5) + 4
  EXPECT_EQ(obj.faces[7].b, 10);
  EXPECT_EQ(obj.faces[10].material, 2);
  EXPECT_EQ(obj.faces[10].nx, 127);         // copies are prepared like the originals
  EXPECT_EQ(duplicateGroup(obj, 9, 3), 1);  // no such group: nothing copied
  EXPECT_EQ(obj.vertexCount, 11);
}

TEST(MeshLoader, DuplicateGroupRefusesPastEitherCapacity) {
  SceneObject& big = freshObject();
  loadFixture(big, gridMesh(6000, 1));
  EXPECT_EQ(duplicateGroup(big, 0, 1), 0);  // twice the vertices would not fit: nothing copied
  EXPECT_EQ(big.vertexCount, 6000);
  EXPECT_EQ(big.faceCount, 1);

  SceneObject& faces = freshObject();
  loadFixture(faces, gridMesh(3, 6000));
  EXPECT_EQ(duplicateGroup(faces, 0, 1), 0);  // 12,000 faces would not fit: left empty
  EXPECT_EQ(faces.vertexCount, 0);
  EXPECT_EQ(faces.faceCount, 0);
}

TEST(MeshLoader, RecomputeVertexNormalsKeepsFaceNormals) {
  SceneObject& obj = freshObject();
  loadFixture(obj, tetrahedronMesh());
  obj.faces[4].nx = obj.faces[4].ny = obj.faces[4].nz = 0;
  recomputeVertexNormals(obj);
  EXPECT_EQ(obj.faces[4].nx, 0);
  // (64, 0, 0) now sums (127, 127, 0) + (0, 0, -128) + (0, -128, 0) = (127, -1, -128).
  expectVec(obj.vertexNormals[2], 127, -1, -128);
}

}  // namespace
