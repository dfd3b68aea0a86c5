// The 3D contents of the bank: meshes of the twelve object slots, key frames, camera paths and
// edge lists. Everything is computed; the same bytes come out on every run.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "bytes.h"
#include "fx2d/animrecipe.h"
#include "mesh.h"

struct BankMeshes {
  std::array<Mesh, 12> slot;  // the mesh each slot loads (or appends) first
  Mesh mesh6Second;           // slot 6, appended as group 2
  Mesh mesh6Third;            // slot 6, appended as group 1
  Mesh mesh10Second;          // slot 10's cage, appended twice
};

// One vertex-animation table's key frames: n vertices x (x, y, z, 0) each.
using KeyFrame = std::vector<std::array<int16_t, 3>>;
struct KeyTable {
  const AnimRecipe* recipe;  // its name in fx2d/banklist.def, its size and scale
  std::vector<KeyFrame> keys;
};
Bytes keyFrameBytes(const KeyFrame& key);

// Key values whose positions after start-up's scale (value * multiplier >> shift, plus the
// offset) are the given ones: rounded, checked to fit 16 bits and to be the recipe's count.
KeyFrame keyFrameFor(const std::vector<GenVertex>& positions, const AnimRecipe& recipe);

struct BankGeometry {
  BankMeshes meshes;
  std::vector<KeyTable> keyTables;  // the nine tables
};
BankGeometry buildGeometry();

// Camera paths 0..10: quaternion keys of length about 16,384.
struct BankPathKey {
  int32_t px, py, pz, w, x, y, z;
};
std::vector<std::vector<BankPathKey>> buildCameraPaths();
Bytes cameraPathBytes(const std::vector<BankPathKey>& keys);

// Edge lists over slot 3's lattice (1,230 edges) and slot 7's point cloud (3,136 edges); 1-based
// vertex numbers of the objects as start-up loads them.
using EdgeList = std::vector<std::array<uint16_t, 2>>;
EdgeList buildEdgeList5();
EdgeList buildEdgeList2();
Bytes edgeListBytes(const EdgeList& edges);
