// Meshes as the generator builds them (floating point, 0-based corners) and their bank formats.
#pragma once

#include <functional>
#include <vector>

#include "bytes.h"

struct GenVertex {
  double x = 0, y = 0, z = 0;
  int group = 0;
};

// Corners a, b, c run so that (b - a) x (c - a) points out of the surface: the show draws a face
// when its corners run clockwise on screen, which is that side facing the viewer.
struct GenFace {
  int a = 0, b = 0, c = 0;  // 0-based vertex indices; -1 names the object's spare vertex 0
  int material = 0;
  double u[3] = {0, 0, 0};  // texel coordinates of corners a, b, c (0..255)
  double v[3] = {0, 0, 0};
};

struct Mesh {
  std::vector<GenVertex> vertices;
  std::vector<GenFace> faces;

  int addVertex(double x, double y, double z, int group = 0);
  GenFace& addTri(int a, int b, int c, int material = 0);
  // Two triangles a-b-c and a-c-d of a quad whose corners run a, b, c, d around its outside.
  void addQuad(int a, int b, int c, int d, int material = 0);
  // Appends another mesh (its corners shifted past this mesh's vertices).
  void append(const Mesh& other);
  void forEachVertex(const std::function<void(GenVertex&)>& f);
};

// The mesh file: big-endian header, vertex records (with the closing all-zero record) and faces.
Bytes meshFile(const Mesh& mesh);

// Face texture-coordinate table of faces first.. : 6 bytes per face, the inverse of
// u = (p + 2) & 255 and v = (-p) & 255.
Bytes faceCoordTable(const Mesh& mesh, size_t first = 0);

// Integer vertex positions as the file stores them (rounded, clamped to 16 bits).
int16_t fileCoord(double v);
