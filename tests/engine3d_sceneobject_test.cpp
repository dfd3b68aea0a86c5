// Scene-object operations: reset, groups, scaling, translating, face coordinates, frames.
#include <gtest/gtest.h>

#include "engine3d_meshfixture.h"

namespace {

SceneObject& threeVertices() {
  SceneObject& obj = freshObject();
  obj.vertexCount = 3;
  obj.vertices[1] = {-3, 5, 256, 0};
  obj.vertices[2] = {7, -1, 0, 1};
  obj.vertices[3] = {100, 100, 100, 0};
  return obj;
}

TEST(SceneObject, ScalingRoundsDownAndSelectsByGroup) {
  SceneObject& obj = threeVertices();
  scaleGroup(obj, -1, 256);
  EXPECT_EQ(obj.vertices[1].x, -3);
  scaleAll(obj, 128);
  EXPECT_EQ(obj.vertices[1].x, -2);  // -1.5 rounds toward minus infinity
  EXPECT_EQ(obj.vertices[1].y, 2);
  EXPECT_EQ(obj.vertices[2].x, 3);
  scaleGroup(obj, 1, 512);
  EXPECT_EQ(obj.vertices[2].x, 6);
  EXPECT_EQ(obj.vertices[3].x, 50);  // group 0 untouched
  scaleGroup(obj, 7, 0);             // no group 7: nothing changes
  EXPECT_EQ(obj.vertices[3].x, 50);
}

TEST(SceneObject, TranslateRaiseAndGroupsGuardTheirCounts) {
  SceneObject& obj = threeVertices();
  translateGroup(obj, 0, {1, 2, 3});
  EXPECT_EQ(obj.vertices[1].x, -2);
  EXPECT_EQ(obj.vertices[2].x, 7);
  translateAll(obj, {0, 0, -1});
  EXPECT_EQ(obj.vertices[2].z, -1);
  raiseVertices(obj, 10);
  EXPECT_EQ(obj.vertices[3].y, 112);
  setGroup(obj, 5);
  EXPECT_EQ(obj.vertices[2].group, 5);
  EXPECT_EQ(obj.vertices[0].group, 0);  // the spare vertex is not a vertex

  obj.vertexCount = MAX_VERTICES + 1;  // beyond the capacity: every operation refuses
  setGroup(obj, 1);
  scaleAll(obj, 0);
  translateAll(obj, {1, 1, 1});
  raiseVertices(obj, 1);
  EXPECT_EQ(obj.vertices[1].group, 5);
  EXPECT_EQ(obj.vertices[1].x, -2);
  EXPECT_EQ(obj.vertices[1].y, 17);
}

TEST(SceneObject, FaceCoordinateTables) {
  SceneObject& obj = freshObject();
  obj.faceCount = 3;
  const uint8_t table[24] = {0, 0, 254, 1, 255, 255, 10, 20, 30, 40, 50, 60, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  applyFaceCoords(obj, table);
  const MeshFace& f = obj.faces[1];
  EXPECT_EQ(f.ua, 2);
  EXPECT_EQ(f.va, 0);
  EXPECT_EQ(f.ub, 0);
  EXPECT_EQ(f.vb, 255);
  EXPECT_EQ(f.uc, 1);
  EXPECT_EQ(f.vc, 1);
  EXPECT_EQ(obj.faces[3].ua, 3);

  applyFaceCoordsFrom(obj, table + 6, 0);  // first 0 counts as 1
  EXPECT_EQ(obj.faces[1].ua, 12);
  applyFaceCoordsFrom(obj, table, 3);  // the table's first record goes to face 3
  EXPECT_EQ(obj.faces[3].ua, 2);
  EXPECT_EQ(obj.faces[2].ua, 3);
  applyFaceCoordsFrom(obj, table + 6, 4);  // beyond the faces: nothing
  EXPECT_EQ(obj.faces[3].ua, 2);
}

TEST(SceneObject, VertexFramesAndReset) {
  SceneObject& obj = threeVertices();
  const int16_t frame[9] = {1, 2, 3, -4, -5, -6, 7, 8, 9};
  setVertexFrame(obj, frame, 3, 3);  // first == vertexCount: nothing
  EXPECT_EQ(obj.vertices[3].x, 100);
  setVertexFrame(obj, frame, 3, 1);
  EXPECT_EQ(obj.vertices[1].x, 1);
  EXPECT_EQ(obj.vertices[2].y, -5);
  EXPECT_EQ(obj.vertices[3].z, 9);
  EXPECT_EQ(obj.vertices[2].group, 1);  // groups stay
  setVertexFrame(obj, frame, 3, 2);     // a frame that runs past the count still lands in slots
  EXPECT_EQ(obj.vertices[4].x, 7);

  loadFixture(obj, tetrahedronMesh());
  ASSERT_EQ(obj.ready, 1);
  resetObject(obj);
  EXPECT_EQ(obj.ready, 0);
  EXPECT_EQ(obj.faceCount, 4);
  EXPECT_EQ(obj.faces[4].nx, 0);
  EXPECT_EQ(obj.faces[4].a, 2);
  EXPECT_EQ(obj.vertexNormals[1].z, 0);
}

}  // namespace
