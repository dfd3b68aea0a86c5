// Small mesh files written in the tests: the file format byte by byte, and a few shapes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine3d/meshloader.h"

struct FixtureVertex {
  int16_t x, y, z;
  uint16_t group;
};
struct FixtureFace {
  int16_t a, b, c, material;  // 0-based corners, -1 the spare vertex
};

// A mesh file: the vertex records plus the all-zero last record that is not part of the mesh.
inline std::vector<uint8_t> meshFile(const std::vector<FixtureVertex>& vertices,
                                     const std::vector<FixtureFace>& faces) {
  std::vector<uint8_t> out = {'V', 'O', 'R', 'T', 'M', 'E', 'S', 'H'};
  auto put16 = [&out](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  auto put32 = [&](uint32_t v) {
    put16(v >> 16);
    put16(v & 0xFFFF);
  };
  const uint32_t n = static_cast<uint32_t>(vertices.size()) + 1;
  put32(8 * n);
  put16(n);
  for (const FixtureVertex& v : vertices) {
    put16(static_cast<uint16_t>(v.x));
    put16(static_cast<uint16_t>(v.y));
    put16(static_cast<uint16_t>(v.z));
    put16(v.group);
  }
  for (int i = 0; i < 4; ++i) put16(0);
  put32(static_cast<uint32_t>(faces.size()));
  for (const FixtureFace& f : faces) {
    put16(static_cast<uint16_t>(f.a));
    put16(static_cast<uint16_t>(f.b));
    put16(static_cast<uint16_t>(f.c));
    put16(static_cast<uint16_t>(f.material));
  }
  return out;
}

inline int loadFixture(SceneObject& obj, const std::vector<uint8_t>& file) {
  return loadMesh(obj, file.data(), static_cast<uint32_t>(file.size()));
}

// A tetrahedron on the axes: three faces in the coordinate planes, one slanted.
inline std::vector<uint8_t> tetrahedronMesh(int16_t material = 2) {
  return meshFile({{0, 0, 0, 0}, {64, 0, 0, 0}, {0, 64, 0, 0}, {0, 0, 64, 0}},
                  {{0, 2, 1, material}, {0, 1, 3, material}, {0, 3, 2, material}, {1, 2, 3, material}});
}

// A cube of half-size h around the origin, twelve triangles, outward-facing, clockwise on the
// screen as the pipeline sees them (the projection mirrors x and y).
inline std::vector<uint8_t> cubeMesh(int16_t h, int16_t material = 2) {
  std::vector<FixtureVertex> v;
  for (int i = 0; i < 8; ++i)
    v.push_back({static_cast<int16_t>(i & 1 ? h : -h), static_cast<int16_t>(i & 2 ? h : -h),
                 static_cast<int16_t>(i & 4 ? h : -h), 0});
  // Quads as corner lists, counter-clockwise seen from outside in a right-handed frame.
  const int quads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  std::vector<FixtureFace> f;
  for (const auto& q : quads) {
    f.push_back({static_cast<int16_t>(q[0]), static_cast<int16_t>(q[1]), static_cast<int16_t>(q[2]), material});
    f.push_back({static_cast<int16_t>(q[0]), static_cast<int16_t>(q[2]), static_cast<int16_t>(q[3]), material});
  }
  return meshFile(v, f);
}

// A static object, emptied for the test (objects are far too large for the stack).
inline SceneObject& freshObject(int which = 0) {
  static SceneObject objects[3];
  std::memset(&objects[which], 0, sizeof(SceneObject));
  return objects[which];
}
