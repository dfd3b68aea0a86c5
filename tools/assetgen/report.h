// A table of the bank's meshes: counts, closedness, winding and the largest face normal.
#pragma once

#include <string>

#include "geometry.h"

struct MeshCheck {
  std::string name;
  size_t vertices, faces;
  bool closed;       // every edge run as often one way as the other
  double volume;     // signed volume in file units (positive: faces turned outward)
  double maxNormal;  // largest |(b - a) x (c - a)| >> 3 in file units (the loader's shifted normal)
};

std::vector<MeshCheck> checkMeshes(const BankMeshes& meshes);
std::string meshReport(const BankMeshes& meshes);
