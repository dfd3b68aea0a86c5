// Floating-point drawing helpers shared by the picture generators: colours, images,
// tileable noise and the reduction of a colour image to 256 palette colours.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "art/art.h"

namespace art {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalize(Vec3 a) { return a * (1.0 / length(a)); }
inline Vec3 mix(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }
inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double smoothstep(double a, double b, double v) {
  double t = clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}
inline Vec3 rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// A colour image, channels nominally 0..1 (values above 1 are clipped when reduced).
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Vec3> px;
  Canvas(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h)) {}
  Vec3& at(int x, int y) { return px[size_t(y) * size_t(width) + size_t(x)]; }
};

// A colour gradient through evenly or explicitly placed stops, interpolated smoothly.
struct Stop {
  double at;
  Vec3 colour;
};
Vec3 gradient(const std::vector<Stop>& stops, double t);

// Deterministic hash noise. The *Tiled variants repeat with the given integer period
// (in lattice units) in x and y, so textures made from them tile seamlessly.
double hash2(int x, int y, int seed);
double valueNoise(double x, double y, int seed);
double noiseTiled(double x, double y, int period, int seed);
double fbmTiled(double x, double y, int period, int octaves, int seed);
double fbm(double x, double y, int octaves, int seed);
double noise3(double x, double y, double z, int seed);
// Distance to the nearest and second-nearest feature point of a tiled cellular pattern.
void cellsTiled(double x, double y, int period, int seed, double& f1, double& f2);

uint16_t to565(Vec3 c);
Vec3 from565(uint16_t c);

// Picks 256 colours for the image (black always among them, index 0 = darkest) and
// dithers the image onto them. dither 0..1 scales the error diffusion.
struct Reduced {
  Palette palette;
  Indexed image;
};
Reduced reduce(const Canvas& c, double dither);

}  // namespace art
