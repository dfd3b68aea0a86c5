/*
 * Measures the bank's meshes and prints the results as a fixed-width text table. checkMeshes
 * gathers the twelve slots and three further meshes in a fixed order, and meshReport turns each
 * result into one row.
 */
#include "report.h"

#include <cmath>
#include <cstdio>

#include "shapes.h"

std::vector<MeshCheck> checkMeshes(const BankMeshes& m) {
  std::vector<std::pair<std::string, const Mesh*>> all;
  for (int k = 0; k < 12; ++k) all.push_back({"slot " + std::to_string(k), &m.slot[size_t(k)]});
  all.push_back({"slot 6, second", &m.mesh6Second});
  all.push_back({"slot 6, third", &m.mesh6Third});
  all.push_back({"slot 10, cage", &m.mesh10Second});
  std::vector<MeshCheck> out;
  for (const auto& entry : all) {
    const Mesh* mesh = entry.second;
    MeshCheck c{entry.first, mesh->vertices.size(), mesh->faces.size(), isClosed(*mesh), signedVolume(*mesh), 0};
    for (const GenFace& f : mesh->faces) {
      if (f.a < 0) continue;
      auto p = [&](int i) {
        const GenVertex& v = mesh->vertices[size_t(i)];
        return Vec{double(fileCoord(v.x)), double(fileCoord(v.y)), double(fileCoord(v.z))};
      };
      // The corners are fileCoord values, not the raw doubles, and dividing by 8 stands for the
      // shift by 3. Legs of 100 and 200 at a right angle give a cross product of 20000 and a
      // maxNormal of 2500.
      Vec n = cross(p(f.b) - p(f.a), p(f.c) - p(f.a));
      c.maxNormal = std::max(c.maxNormal, length(n) / 8);
    }
    out.push_back(c);
  }
  return out;
}

std::string meshReport(const BankMeshes& meshes) {
  std::string out = "mesh              vertices  faces  closed  volume      max normal\n";
  char line[160];
  for (const MeshCheck& c : checkMeshes(meshes)) {
    std::snprintf(line, sizeof line, "%-16s  %8zu  %5zu  %-6s  %10.3g  %10.0f\n", c.name.c_str(), c.vertices, c.faces,
                  c.closed ? "yes" : "no", c.volume, c.maxNormal);
    out += line;
  }
  return out;
}
