/*
 * Builds closed triangle meshes from rings of vertices and turns their faces outward. lathe and
 * tube lay vertices down in a fixed order and find them again by index arithmetic, so vertex and
 * face loops must change together. torus is a tube around a circle, and sweep borrows lathe's
 * faces and moves the vertices. Winding is judged by the sign of the enclosed volume.
 */
#include "shapes.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

// Faces stay as they are, so an f that mirrors the mesh turns it inside out until orientOutward is
// run.
void transformMesh(Mesh& m, const std::function<Vec(Vec)>& f) {
  for (GenVertex& v : m.vertices) {
    Vec p = f(position(v));
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
  }
}

// Adds up signed tetrahedra from the origin to each face; on a closed mesh the choice of origin
// cancels out. Corners (1,0,0), (0,1,0), (0,0,1) give +1/6, and swapping two of them gives -1/6.
double signedVolume(const Mesh& m) {
  double vol = 0;
  for (const GenFace& f : m.faces) {
    if (f.a < 0 || f.b < 0 || f.c < 0) continue;
    Vec a = position(m.vertices[size_t(f.a)]), b = position(m.vertices[size_t(f.b)]),
        c = position(m.vertices[size_t(f.c)]);
    vol += dot(a, cross(b, c)) / 6.0;
  }
  return vol;
}

// One sign decides for the whole mesh, so the faces must already agree with each other. Texel
// coordinates are swapped along with the corners to keep the texture in place.
void orientOutward(Mesh& m) {
  if (signedVolume(m) >= 0) return;
  for (GenFace& f : m.faces) {
    std::swap(f.b, f.c);
    std::swap(f.u[1], f.u[2]);
    std::swap(f.v[1], f.v[2]);
  }
}

// Counts directed edges: neighbours that agree in winding run their shared edge in opposite
// directions. An empty mesh counts as closed.
bool isClosed(const Mesh& m) {
  std::map<std::pair<int, int>, int> edges;
  for (const GenFace& f : m.faces) {
    int c[3] = {f.a, f.b, f.c};
    for (int k = 0; k < 3; ++k) edges[{c[k], c[(k + 1) % 3]}] += 1;
  }
  for (const auto& [e, n] : edges) {
    auto back = edges.find({e.second, e.first});
    if (back == edges.end() || back->second != n) return false;
  }
  return true;
}

void setFaceUV(GenFace& f, const double u[3], const double v[3]) {
  for (int k = 0; k < 3; ++k) {
    f.u[k] = std::clamp(u[k], 0.0, 255.0);
    f.v[k] = std::clamp(v[k], 0.0, 255.0);
  }
}

// Needs at least three profile points, since both caps attach to a ring. Five points and 8
// segments give 26 vertices and 48 faces.
Mesh lathe(const std::vector<std::array<double, 2>>& profile, int segments, int material, double uSpan, double vSpan) {
  Mesh m;
  int levels = int(profile.size());
  int bottom = m.addVertex(0, profile.front()[1], 0);
  for (int k = 1; k < levels - 1; ++k)
    for (int j = 0; j < segments; ++j) {
      double a = 2 * PI * j / segments;
      m.addVertex(profile[size_t(k)][0] * std::cos(a), profile[size_t(k)][1], profile[size_t(k)][0] * std::sin(a));
    }
  int top = m.addVertex(0, profile.back()[1], 0);
  // Wraps j so the last segment joins the first: with 8 segments, at(2, 8) is at(2, 0), index 9.
  // The texel coordinates use the unwrapped j + 1, so u ends at uSpan there instead of running
  // back to 0.
  auto at = [&](int k, int j) { return 1 + (k - 1) * segments + (j % segments); };
  auto uv = [&](GenFace& f, double j0, double k0, double j1, double k1, double j2, double k2) {
    double u[3] = {uSpan * j0 / segments, uSpan * j1 / segments, uSpan * j2 / segments};
    double v[3] = {vSpan * k0 / (levels - 1), vSpan * k1 / (levels - 1), vSpan * k2 / (levels - 1)};
    setFaceUV(f, u, v);
  };
  for (int j = 0; j < segments; ++j) {
    GenFace& f = m.addTri(bottom, at(1, j), at(1, j + 1), material);
    uv(f, j + 0.5, 0, j, 1, j + 1, 1);
  }
  for (int k = 1; k < levels - 2; ++k)
    for (int j = 0; j < segments; ++j) {
      GenFace& f1 = m.addTri(at(k, j), at(k + 1, j), at(k + 1, j + 1), material);
      uv(f1, j, k, j, k + 1, j + 1, k + 1);
      GenFace& f2 = m.addTri(at(k, j), at(k + 1, j + 1), at(k, j + 1), material);
      uv(f2, j, k, j + 1, k + 1, j + 1, k);
    }
  for (int j = 0; j < segments; ++j) {
    // The ring corners run from j + 1 to j, opposite to the bottom cap, so this cap agrees with
    // the band below it.
    GenFace& f = m.addTri(top, at(levels - 2, j + 1), at(levels - 2, j), material);
    uv(f, j + 0.5, levels - 1, j + 1, levels - 2, j, levels - 2);
  }
  orientOutward(m);
  return m;
}

Mesh tube(const std::function<Vec(double)>& curve, int rings, int sides, const std::function<double(int, int)>& radius,
          int material, double uSpan, double vSpan) {
  Mesh m;
  const double h = 1e-4;
  for (int i = 0; i < rings; ++i) {
    double t = double(i) / rings;
    Vec p = curve(t);
    // At t = 0 this samples the curve at -0.0001, so the curve must continue smoothly below 0.
    Vec tangent = normalized(curve(t + h) - curve(t - h));
    // The second difference points towards the inside of the bend, which puts side 0 there; on a
    // torus that is the side facing the axis.
    Vec second = curve(t + h) + curve(t - h) - p * 2;
    Vec normal = second - tangent * dot(second, tangent);
    // A nearly straight stretch has no bend direction, so an axis well away from the tangent
    // stands in; the next line makes it perpendicular.
    if (length(normal) < 1e-12) normal = std::abs(tangent.y) < 0.9 ? Vec{0, 1, 0} : Vec{1, 0, 0};
    normal = normalized(normal - tangent * dot(normal, tangent));
    Vec binormal = cross(tangent, normal);
    for (int j = 0; j < sides; ++j) {
      double a = 2 * PI * j / sides;
      Vec q = p + (normal * std::cos(a) + binormal * std::sin(a)) * radius(i, j);
      m.addVertex(q.x, q.y, q.z);
    }
  }
  auto at = [&](int i, int j) { return (i % rings) * sides + (j % sides); };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      double u0 = uSpan * i / rings, u1 = uSpan * (i + 1) / rings;
      double v0 = vSpan * j / sides, v1 = vSpan * (j + 1) / sides;
      GenFace& f1 = m.addTri(at(i, j), at(i + 1, j), at(i + 1, j + 1), material);
      double ua[3] = {u0, u1, u1}, va[3] = {v0, v0, v1};
      setFaceUV(f1, ua, va);
      GenFace& f2 = m.addTri(at(i, j), at(i + 1, j + 1), at(i, j + 1), material);
      double ub[3] = {u0, u1, u0}, vb[3] = {v0, v1, v1};
      setFaceUV(f2, ub, vb);
    }
  orientOutward(m);
  return m;
}

Mesh torus(double major, double minor, int rings, int sides, int material) {
  return tube(
      [major](double t) {
        return Vec{major * std::cos(2 * PI * t), 0, major * std::sin(2 * PI * t)};
      },
      rings, sides, [minor](int, int) { return minor; }, material);
}

// The profile given to lathe is a dummy whose length alone matters. The end radii are not read,
// and ref must not be parallel to the path at a ring, or its projection has no length to
// normalize.
Mesh sweep(const std::vector<Vec>& centres, const std::vector<double>& radii, int sides, Vec ref, int material,
           double flatten, double uSpan, double vSpan) {
  Mesh lat = lathe(std::vector<std::array<double, 2>>(centres.size(), {1.0, 0.0}), sides, material, uSpan, vSpan);
  // Same topology as a lathe; place the vertices along the path instead.
  size_t levels = centres.size();
  lat.vertices[0] = {centres[0].x, centres[0].y, centres[0].z, 0};
  for (size_t k = 1; k + 1 < levels; ++k) {
    Vec t = normalized(centres[k + 1] - centres[k - 1]);
    Vec n = normalized(ref - t * dot(ref, t));
    Vec b = cross(t, n);
    for (int j = 0; j < sides; ++j) {
      double a = 2 * PI * j / sides;
      Vec p = centres[k] + n * (radii[k] * std::cos(a)) + b * (radii[k] * flatten * std::sin(a));
      lat.vertices[1 + (k - 1) * size_t(sides) + size_t(j)] = {p.x, p.y, p.z, 0};
    }
  }
  lat.vertices.back() = {centres.back().x, centres.back().y, centres.back().z, 0};
  // The lathe was wound for its own placement; wind again for this one.
  if (signedVolume(lat) < 0)
    for (GenFace& f : lat.faces) {
      std::swap(f.b, f.c);
      std::swap(f.u[1], f.u[2]);
      std::swap(f.v[1], f.v[2]);
    }
  return lat;
}

// Tests each face on its own, so mixed winding is fine, unlike in orientOutward.
void orientConvex(Mesh& m, Vec centre) {
  for (GenFace& f : m.faces) {
    Vec a = position(m.vertices[size_t(f.a)]), b = position(m.vertices[size_t(f.b)]),
        c = position(m.vertices[size_t(f.c)]);
    Vec mid = (a + b + c) * (1.0 / 3);
    if (dot(cross(b - a, c - a), mid - centre) < 0) {
      std::swap(f.b, f.c);
      std::swap(f.u[1], f.u[2]);
      std::swap(f.v[1], f.v[2]);
    }
  }
}

// Inverts order to renumber the faces: {2, 0, 1} turns face (0, 1, 2) into (1, 2, 0). A vertex
// missing from order is dropped, and corners that used it become -1.
Mesh reorder(const Mesh& m, const std::vector<int>& order) {
  Mesh out;
  std::vector<int> newIndex(m.vertices.size(), -1);
  for (size_t k = 0; k < order.size(); ++k) {
    newIndex[size_t(order[k])] = int(k);
    out.vertices.push_back(m.vertices[size_t(order[k])]);
  }
  for (GenFace f : m.faces) {
    f.a = f.a < 0 ? -1 : newIndex[size_t(f.a)];
    f.b = f.b < 0 ? -1 : newIndex[size_t(f.b)];
    f.c = f.c < 0 ? -1 : newIndex[size_t(f.c)];
    out.faces.push_back(f);
  }
  return out;
}
