// Building blocks of the bank's meshes: closed primitives with outward winding.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "mesh.h"

constexpr double PI = 3.14159265358979323846;

struct Vec {
  double x = 0, y = 0, z = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec a) { return std::sqrt(dot(a, a)); }
inline Vec normalized(Vec a) { return a * (1.0 / length(a)); }
inline Vec rotateX(Vec v, double a) {
  return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
}
inline Vec rotateY(Vec v, double a) {
  return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}
inline Vec rotateZ(Vec v, double a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z};
}
inline Vec position(const GenVertex& v) { return {v.x, v.y, v.z}; }

// A surface of revolution about the y axis: profile points (radius, height) from the bottom pole
// to the top pole (first and last radius 0), `segments` around. Vertices: the bottom pole, the
// rings in profile order (segment 0 first), the top pole. u runs 0..uSpan around, v 0..vSpan up.
Mesh lathe(const std::vector<std::array<double, 2>>& profile, int segments, int material = 0, double uSpan = 255,
           double vSpan = 255);

// A closed tube around a closed curve: `rings` cross-sections of `sides` vertices each,
// ring after ring. radius(i, j) gives the tube radius at ring i, side j.
Mesh tube(const std::function<Vec(double)>& curve, int rings, int sides, const std::function<double(int, int)>& radius,
          int material = 0, double uSpan = 255, double vSpan = 255);

// A torus in the x-z plane around the y axis: rings x sides vertices.
Mesh torus(double major, double minor, int rings, int sides, int material = 0);

// Applies f to every vertex position.
void transformMesh(Mesh& m, const std::function<Vec(Vec)>& f);

// Flips every face when the mesh's signed volume is negative (faces turned inward).
void orientOutward(Mesh& m);

// True when every edge is run as often one way as the other (a double-sided sheet counts as closed).
bool isClosed(const Mesh& m);
double signedVolume(const Mesh& m);

// Sets a face's texel coordinates from unwrapped values, kept within 0..255.
void setFaceUV(GenFace& f, const double u[3], const double v[3]);

// A closed tube along an open path: the first and last centres are poles, every centre between
// carries a ring of `sides` vertices with semi-axes (radius, radius * flatten) in the plane across
// the path; `ref` picks the ring's first axis. Vertex order as in lathe: pole, rings, pole.
Mesh sweep(const std::vector<Vec>& centres, const std::vector<double>& radii, int sides, Vec ref, int material = 0,
           double flatten = 1, double uSpan = 255, double vSpan = 255);

// Turns each face of a mesh that is convex around `centre` to face away from it.
void orientConvex(Mesh& m, Vec centre);

// The mesh with its vertices in the given order (order[k] = old index of new vertex k).
Mesh reorder(const Mesh& m, const std::vector<int>& order);
