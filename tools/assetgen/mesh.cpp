/*
 * Builds meshes from vertices and triangles and turns them into the bank's big-endian mesh files
 * and byte-sized texture coordinate tables. Corners are 0-based indices into the mesh's own
 * vertices, which append shifts when it joins two meshes.
 */
#include "mesh.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

int Mesh::addVertex(double x, double y, double z, int group) {
  vertices.push_back({x, y, z, group});
  return int(vertices.size()) - 1;
}

// The returned reference lets the caller fill in the rest of the face, but adding another face may
// invalidate it.
GenFace& Mesh::addTri(int a, int b, int c, int material) {
  GenFace f;
  f.a = a;
  f.b = b;
  f.c = c;
  f.material = material;
  faces.push_back(f);
  return faces.back();
}

void Mesh::addQuad(int a, int b, int c, int d, int material) {
  // Both halves share the diagonal a-c and keep the quad's winding.
  addTri(a, b, c, material);
  addTri(a, c, d, material);
}

void Mesh::append(const Mesh& other) {
  int base = int(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (GenFace f : other.faces) {
    // Negative corners are not vertex indices, so they stay unshifted.
    if (f.a >= 0) f.a += base;
    if (f.b >= 0) f.b += base;
    if (f.c >= 0) f.c += base;
    faces.push_back(f);
  }
}

void Mesh::forEachVertex(const std::function<void(GenVertex&)>& f) {
  for (GenVertex& v : vertices) f(v);
}

int16_t fileCoord(double v) {
  double r = std::nearbyint(v);
  if (r < -32768 || r > 32767) throw std::runtime_error("mesh coordinate outside 16 bits");
  return int16_t(r);
}

Bytes meshFile(const Mesh& mesh) {
  size_t n = mesh.vertices.size() + 1;  // plus the closing all-zero record
  if (n > 10384 || mesh.faces.size() > 10384) throw std::runtime_error("mesh too large");
  Bytes out;
  for (char c : std::string_view("VORTMESH")) out.push_back(uint8_t(c));
  // The size in bytes includes the closing record: 4 vertices give n = 5 and 40 bytes.
  putBE32(out, uint32_t(8 * n));
  putBE16(out, uint32_t(n));
  for (const GenVertex& v : mesh.vertices) {
    putBE16(out, uint16_t(fileCoord(v.x)));
    putBE16(out, uint16_t(fileCoord(v.y)));
    putBE16(out, uint16_t(fileCoord(v.z)));
    putBE16(out, uint32_t(v.group));
  }
  for (int k = 0; k < 8; ++k) out.push_back(0);
  putBE32(out, uint32_t(mesh.faces.size()));
  for (const GenFace& f : mesh.faces) {
    for (int c : {f.a, f.b, f.c}) {
      // addTri accepts any index, so corners are checked here; -1 passes and is written as 0xFFFF.
      if (c < -1 || c >= int(mesh.vertices.size())) throw std::runtime_error("face corner out of range");
      putBE16(out, uint16_t(int16_t(c)));
    }
    putBE16(out, uint16_t(int16_t(f.material)));
  }
  return out;
}

Bytes faceCoordTable(const Mesh& mesh, size_t first) {
  Bytes out;
  for (size_t i = first; i < mesh.faces.size(); ++i) {
    const GenFace& f = mesh.faces[i];
    for (int k = 0; k < 3; ++k) {
      int u = int(std::lround(f.u[k])) & 255;
      int v = int(std::lround(f.v[k])) & 255;
      // Coordinates wrap at 256: u = 0 is stored as 254, and v = 10 as 246.
      out.push_back(uint8_t((u - 2) & 255));
      out.push_back(uint8_t((-v) & 255));
    }
  }
  return out;
}
