// The bank's meshes loaded and shaped the way start-up sets up the twelve object slots, and the
// counts, groups, frames and edge lists the script relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "base/tables.h"
#include "engine3d/sceneobject.h"
#include "engine3d/slotrecipe.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/bank.h"

namespace {

// The result of every mesh operation of the start-up recipe, in its order.
std::vector<int> results;

// The recipe as start-up runs it on the bank, without the loading screen and the pictures.
void setUpSlots() {
  // Only the third hook is set. Its lambda needs no capture because results lives at namespace
  // scope.
  const SlotHooks hooks{nullptr, nullptr, [](const SlotStep&, int r) { results.push_back(r); }};
  // Each call returns the step to go on from, and null ends the recipe. All the work is in the
  // loop header, so the body stays empty.
  for (const SlotStep* step = slotRecipe; step; step = runSlotRecipe(step, bankSlotSources(), hooks)) {
  }
}

// The set-up runs once for the whole suite, not before each test. The tests share sceneObjects and
// results and must only read them, or the outcome would depend on their order.
class SlotsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    buildCosineTable(cosineStorage);
    buildReciprocalTable();
    prepareAssets();
    // Comes last, so that both tables and the prepared assets are in place before the first recipe
    // step runs.
    setUpSlots();
  }
};

TEST_F(SlotsTest, NoMeshOperationRefuses) {
  // Without this check an empty recipe would pass, as the loop below would have nothing to look
  // at.
  ASSERT_FALSE(results.empty());
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], 1) << "operation " << i;
  for (int s = 0; s < OBJECT_SLOTS; ++s) EXPECT_EQ(sceneObjects[s].ready, 1) << "slot " << s;
}

TEST_F(SlotsTest, CountsTheScriptReliesOn) {
  const SceneObject* o = sceneObjects;
  EXPECT_EQ(o[0].vertexCount, ANIM_PART2.vertices);
  EXPECT_GE(o[1].vertexCount, ANIM_PART5.vertices);
  // Vertices 1 to 158, then 116 copies of 43 to 158, which makes 274.
  EXPECT_EQ(o[2].vertexCount, 158 + 116);
  EXPECT_GE(o[4].vertexCount, ANIM_PART4_BODY.vertices);
  EXPECT_GE(o[10].vertexCount, ANIM_PART1.vertices);
  EXPECT_GE(o[11].vertexCount, ANIM_PART8.vertices);
  EXPECT_EQ(o[7].faceCount, 0);
  // Slot 3: the lattice's only face is the degenerate one on the spare vertex.
  ASSERT_EQ(o[3].faceCount, 1);
  EXPECT_EQ(o[3].faces[1].a, 0);
  EXPECT_EQ(o[3].faces[1].b, 0);
  EXPECT_EQ(o[3].faces[1].c, 0);
  // Slot 6: the second mesh's faces start at face 1181.
  const BankAsset& first = bankSlotMesh[6];
  // Bytes 8 to 11 hold a big-endian offset, counted from byte 16. The big-endian 16-bit value
  // found there must be 1180, the number of faces before the second mesh.
  uint32_t s =
      uint32_t(first.data[8]) << 24 | uint32_t(first.data[9]) << 16 | uint32_t(first.data[10]) << 8 | first.data[11];
  EXPECT_EQ(uint32_t(first.data[16 + s]) << 8 | first.data[17 + s], 1180u);
  // Face coordinates take six bytes a face, so 1180 faces need 7080 bytes.
  EXPECT_EQ(bankFaceCoords6First.size, 1180u * 6);
  EXPECT_EQ(bankFaceCoords0.size, o[0].faceCount * 6u);
  EXPECT_EQ(bankFaceCoords4.size, o[4].faceCount * 6u);
  EXPECT_EQ(bankFaceCoords5.size, o[5].faceCount * 6u);
}

TEST_F(SlotsTest, GroupsOfTheAssembledObjects) {
  const SceneObject& s2 = sceneObjects[2];
  for (int v = 1; v <= 274; ++v) EXPECT_EQ(s2.vertices[v].group, v <= 42 ? 1 : v <= 158 ? 0 : 2) << "vertex " << v;
  // The copies of the spindle are exact copies of its vertices.
  for (int v = 43; v <= 158; ++v) {
    // The copy of vertex v lies 116 further on: 43 pairs with 159, and 158 with 274.
    EXPECT_EQ(s2.vertices[v + 116].x, s2.vertices[v].x);
    EXPECT_EQ(s2.vertices[v + 116].z, s2.vertices[v].z);
  }
  const SceneObject& s10 = sceneObjects[10];
  for (int v = 1; v <= s10.vertexCount; ++v) {
    // The vertices after 194 split into two equal halves. With 200 vertices, 195 to 197 would be
    // group 2 and 198 to 200 group 3.
    int expected = v <= 194 ? 1 : v <= 194 + (s10.vertexCount - 194) / 2 ? 2 : 3;
    ASSERT_EQ(s10.vertices[v].group, expected) << "vertex " << v;
  }
  std::set<int> groups6;
  for (int v = 1; v <= sceneObjects[6].vertexCount; ++v) groups6.insert(sceneObjects[6].vertices[v].group);
  EXPECT_EQ(groups6, (std::set<int>{0, 1, 2}));
  for (int v = 1; v <= sceneObjects[3].vertexCount; ++v) ASSERT_EQ(sceneObjects[3].vertices[v].group, 2);
}

TEST_F(SlotsTest, MaterialsCornersAndCoordinatesStayInRange) {
  for (int s = 0; s < OBJECT_SLOTS; ++s) {
    const SceneObject& o = sceneObjects[s];
    for (int f = 1; f <= o.faceCount; ++f) {
      const MeshFace& face = o.faces[f];
      ASSERT_GE(face.material, 0) << "slot " << s;
      ASSERT_LE(face.material, 15) << "slot " << s;
      EXPECT_TRUE(s == 6 || face.material != 5) << "keyed material before part 6, slot " << s;
      // Corner 0 is allowed, since slot 3's degenerate face uses the spare vertex.
      for (int c : {face.a, face.b, face.c}) ASSERT_LE(c, int(o.vertexCount)) << "slot " << s;
    }
    for (int v = 1; v <= o.vertexCount; ++v)
      for (int32_t c : {o.vertices[v].x, o.vertices[v].y, o.vertices[v].z})
        ASSERT_LT(std::abs(c), 8192) << "slot " << s;
  }
}

TEST_F(SlotsTest, FacesHaveNormalsPointingOutward) {
  // Slots 3 and 7 are left out: one has only a degenerate face, the other has no faces.
  for (int s : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11}) {
    const SceneObject& o = sceneObjects[s];
    int64_t outward = 0;
    for (int f = 1; f <= o.faceCount; ++f) {
      const MeshFace& face = o.faces[f];
      int64_t len2 = int64_t(face.nx) * face.nx + int64_t(face.ny) * face.ny + int64_t(face.nz) * face.nz;
      // The normal must be longer than 32 units; (32, 0, 0) gives exactly 1024 and fails.
      ASSERT_GT(len2, 32 * 32) << "slot " << s << " face " << f;
      const MeshVertex &a = o.vertices[face.a], &b = o.vertices[face.b], &c = o.vertices[face.c];
      // Dots the normal with the sum of the corners, three times the face's centre, which leaves
      // the sign unchanged. Single faces of a concave object may count negative; only the total is
      // judged.
      outward += int64_t(face.nx) * (a.x + b.x + c.x) + int64_t(face.ny) * (a.y + b.y + c.y) +
                 int64_t(face.nz) * (a.z + b.z + c.z);
    }
    EXPECT_GT(outward, 0) << "slot " << s << " turned inward";
  }
}

TEST_F(SlotsTest, LatticeRepeatsEvery1040Units) {
  const SceneObject& o = sceneObjects[3];
  std::set<int32_t> rows;
  for (int v = 1; v <= o.vertexCount; ++v) rows.insert(o.vertices[v].y);
  for (int32_t y : rows)
    if (rows.count(y + 1040) == 0) {
      // A row may lack a partner only if that partner would lie above the highest row.
      EXPECT_GT(y + 1040, *rows.rbegin()) << "row " << y << " has no match 1040 above";
    }
  // The lattice covers what part 5 shows while it rises through one period.
  EXPECT_LT(*rows.begin() + 1040, -1700);
  // With the check above, the rows must reach from below -2740 to above 1700.
  EXPECT_GT(*rows.rbegin(), 1700);
}

TEST_F(SlotsTest, EdgeListsJoinExistingVertices) {
  struct Case {
    const BankAsset& list;
    uint32_t edges;
    int slot;
  };
  for (const Case& c : {Case{bankEdgeList5, 1230, 3}, Case{bankEdgeList2, 3136, 7}}) {
    ASSERT_EQ(c.list.size, c.edges * 4);
    std::set<std::pair<int, int>> seen;
    for (uint32_t e = 0; e < c.edges; ++e) {
      // Edge entries are two little-endian 16-bit vertex numbers, unlike the big-endian mesh
      // header: bytes 0x2C, 0x01 give 300.
      int a = c.list.data[4 * e] | c.list.data[4 * e + 1] << 8,
          b = c.list.data[4 * e + 2] | c.list.data[4 * e + 3] << 8;
      EXPECT_GE(std::min(a, b), 1);
      EXPECT_LE(std::max(a, b), int(sceneObjects[c.slot].vertexCount));
      EXPECT_NE(a, b);
      // Storing the smaller number first makes 3-7 and 7-3 the same edge.
      EXPECT_TRUE(seen.insert({std::min(a, b), std::max(a, b)}).second) << "edge " << e << " twice";
    }
  }
}

TEST_F(SlotsTest, EveryAnimationFrameFitsItsObject) {
  struct Run {
    VertexAnimation animation;
    // first is the object's vertex that entry 0 of the table moves; vertices count from 1.
    int slot, first;
  };
  // ANIM_PART7 appears twice because it must fit both the spindle at 43 and its copy at 159.
  const Run runs[] = {{ANIM_PART1, 10, 1},   {ANIM_PART2, 0, 1},    {ANIM_PART4_BODY, 4, 1}, {ANIM_PART4A, 4, 59},
                      {ANIM_PART4B, 4, 285}, {ANIM_PART4C, 4, 305}, {ANIM_PART5, 1, 1},      {ANIM_PART7, 2, 43},
                      {ANIM_PART7, 2, 159},  {ANIM_PART8, 11, 1}};
  for (const Run& r : runs) {
    const VertexAnimation& a = r.animation;
    EXPECT_LE(r.first + a.vertices - 1, int(sceneObjects[r.slot].vertexCount)) << "slot " << r.slot;
    // Frame 0 continues the object as start-up left it: no vertex jumps when the part begins.
    const SceneObject& o = sceneObjects[r.slot];
    int far = 0;
    for (int i = 0; i < a.vertices; ++i) {
      const MeshVertex& v = o.vertices[r.first + i];
      const int16_t* p = a.table + 3 * i;
      // Sums the three axis differences and tolerates 12 units in total: (5, -4, 3) passes, (5,
      // -4, 4) counts as far.
      if (std::abs(p[0] - v.x) + std::abs(p[1] - v.y) + std::abs(p[2] - v.z) > 12) ++far;
    }
    // Table C starts swung out (it swings against table B).
    if (a.table != animPart4C) {
      EXPECT_EQ(far, 0) << "slot " << r.slot << " from " << r.first;
    }
    for (int k = 0; k < a.frames * a.vertices * 3; ++k) ASSERT_LT(std::abs(a.table[k]), 8192) << "slot " << r.slot;
  }
}

TEST_F(SlotsTest, TexturedFacesShowTheLiveTextureAreas) {
  // Slot 5: texture 3's live screen copy (160..255, 3..78); slot 6: texture 5's screen
  // (2..139, 3..50) and, from face 1181, texture 9's lettering (1..128, 6..77).
  auto inside = [](const MeshFace& f, int u0, int u1, int v0, int v1) {
    for (int c = 0; c < 3; ++c) {
      // Steps through the three u, v pairs from the first one, so MeshFace must keep them adjacent
      // and in that order.
      int u = (&f.ua)[2 * c], v = (&f.va)[2 * c];
      if (u < u0 || u > u1 || v < v0 || v > v1) return false;
    }
    return true;
  };
  int live5 = 0, screen6 = 0, letters6 = 0;
  for (int f = 1; f <= sceneObjects[5].faceCount; ++f) live5 += inside(sceneObjects[5].faces[f], 160, 255, 3, 78);
  const SceneObject& o6 = sceneObjects[6];
  for (int f = 1; f <= 1180; ++f) screen6 += o6.faces[f].material == 0 && inside(o6.faces[f], 2, 139, 3, 50);
  for (int f = 1181; f <= o6.faceCount; ++f)
    if (o6.faces[f].material == 5) {
      // Unlike the two counts above, this demands that every material 5 face from 1181 on lies
      // inside.
      EXPECT_TRUE(inside(o6.faces[f], 1, 128, 6, 77)) << "face " << f;
      ++letters6;
    }
  EXPECT_GE(live5, 6 * 8);
  EXPECT_GE(screen6, 100);
  // Shows that the loop above really met lettering faces.
  EXPECT_GT(letters6, 0);
}

}  // namespace
