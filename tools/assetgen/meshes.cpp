#include "geometry.h"

namespace {

Mesh box(double s) {
  Mesh m;
  for (int i = 0; i < 8; ++i) m.addVertex(i & 1 ? s : -s, i & 2 ? s : -s, i & 4 ? s : -s);
  // Outward winding: (b - a) x (c - a) points away from the centre.
  m.addQuad(0, 2, 3, 1);  // z-
  m.addQuad(4, 5, 7, 6);  // z+
  m.addQuad(0, 1, 5, 4);  // y-
  m.addQuad(2, 6, 7, 3);  // y+
  m.addQuad(0, 4, 6, 2);  // x-
  m.addQuad(1, 3, 7, 5);  // x+
  return m;
}

}  // namespace

BankMeshes buildMeshes() {
  BankMeshes m;
  for (Mesh& s : m.slot) s = box(500);
  m.mesh6Second = box(300);
  m.mesh6Third = box(200);
  m.mesh10Second = box(600);
  return m;
}
