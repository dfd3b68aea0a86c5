/*
 * Turns floating-point canvases into indexed images with a 256-entry RGB565 palette, and supplies
 * the gradients and noise used to paint them. All the noise rests on one integer hash with no
 * stored state, so equal coordinates and seeds give equal pictures. Reduction runs in two stages:
 * weighted clustering proposes up to 255 colours, then the image is dithered onto those plus
 * black. Distances there are luminance-weighted squares, so they serve for comparing colours, not
 * as lengths.
 */
#include "art/canvas.h"

#include <algorithm>
#include <array>

namespace art {

// Stops must be non-empty and sorted by position. Easing flattens the slope at every stop: with
// stops at 0.35 and 0.6, t = 0.4 gives u = 0.2, eased to 0.104.
Vec3 gradient(const std::vector<Stop>& stops, double t) {
  if (t <= stops.front().at) return stops.front().colour;
  if (t >= stops.back().at) return stops.back().colour;
  // The two early returns keep i in range, and the strict comparison leaves stops[i - 1].at < t,
  // so the division below is never by zero even if stops share a position.
  size_t i = 1;
  while (stops[i].at < t) ++i;
  double u = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
  u = u * u * (3 - 2 * u);
  return mix(stops[i - 1].colour, stops[i].colour, u);
}

double hash2(int x, int y, int seed) {
  // Unsigned arithmetic makes negative coordinates and overflow well defined. Only 24 bits are
  // kept at the end, so the result lies in 0..1 with 1 excluded.
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(seed) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  h *= 0x27d4eb2du;
  h ^= h >> 16;
  return double(h & 0xffffff) / double(0x1000000);
}

namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 with period 8
// becomes 7. The period must be positive.
int wrap(int v, int p) { return ((v % p) + p) % p; }
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double lattice(int x, int y, int period, int seed) {
  if (period > 0) {
    x = wrap(x, period);
    y = wrap(y, period);
  }
  return hash2(x, y, seed);
}

// Blends the four surrounding lattice values. A period of 0 or less means no repetition.
double noiseP(double x, double y, int period, int seed) {
  double fx = std::floor(x), fy = std::floor(y);
  int ix = int(fx), iy = int(fy);
  double u = fade(x - fx), v = fade(y - fy);
  double a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
  double c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
  return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

}  // namespace

double valueNoise(double x, double y, int seed) { return noiseP(x, y, 0, seed); }
double noiseTiled(double x, double y, int period, int seed) { return noiseP(x, y, period, seed); }

double fbmTiled(double x, double y, int period, int octaves, int seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noiseP(x, y, period, seed + o * 101);
    norm += amp;
    x *= 2;
    y *= 2;
    // The period doubles along with the coordinates, so each octave still repeats over the span of
    // the first and the sum stays seamless.
    period *= 2;
    amp *= 0.5;
  }
  return sum / norm;
}

double fbm(double x, double y, int octaves, int seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noiseP(x, y, 0, seed + o * 101);
    norm += amp;
    // The matrix also scales by 2, since 1.6² + 1.2² = 4, so each octave has twice the frequency
    // of the last.
    double nx = x * 1.6 - y * 1.2, ny = x * 1.2 + y * 1.6;  // rotate octaves to hide the lattice
    x = nx;
    y = ny;
    amp *= 0.5;
  }
  return sum / norm;
}

double noise3(double x, double y, double z, int seed) {
  double fz = std::floor(z);
  int iz = int(fz);
  double w = fade(z - fz);
  // Each integer z is its own 2D noise slice, chosen by seed; neighbouring slices are blended.
  double a = noiseP(x, y, 0, seed + iz * 7919), b = noiseP(x, y, 0, seed + (iz + 1) * 7919);
  return a + (b - a) * w;
}

void cellsTiled(double x, double y, int period, int seed, double& f1, double& f2) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  f1 = f2 = 1e9;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int cx = ix + dx, cy = iy + dy;
      // Wrapped cell numbers feed only the hash, while positions use the unwrapped ones. Distances
      // therefore stay continuous across the seam.
      int wx = wrap(cx, period), wy = wrap(cy, period);
      double px = cx + 0.15 + 0.7 * hash2(wx, wy, seed);
      double py = cy + 0.15 + 0.7 * hash2(wx, wy, seed + 17);
      double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < f1) {
        f2 = f1;
        f1 = d;
      } else if (d < f2) {
        f2 = d;
      }
    }
}

// Rounds to the nearest level, so a value from from565 converts back unchanged. Mid-grey 0.5 gives
// 16, 32, 16, which is 0x8410.
uint16_t to565(Vec3 c) {
  int r = int(std::lround(clamp01(c.x) * 31));
  int g = int(std::lround(clamp01(c.y) * 63));
  int b = int(std::lround(clamp01(c.z) * 31));
  return uint16_t(r << 11 | g << 5 | b);
}

Vec3 from565(uint16_t c) { return {((c >> 11) & 31) / 31.0, ((c >> 5) & 63) / 63.0, (c & 31) / 31.0}; }

namespace {

// Distance weights: the eye is most sensitive to green, least to blue.
constexpr double kWr = 0.30, kWg = 0.59, kWb = 0.11;

double dist(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return kWr * d.x * d.x + kWg * d.y * d.y + kWb * d.z * d.z;
}
double luma(Vec3 c) { return kWr * c.x + kWg * c.y + kWb * c.z; }

struct Bin {
  Vec3 colour;
  double weight;
};

// Weighted k-means over the image's distinct RGB565 colours. Weights grow with the square
// root of the population, so small bright accents on large dark areas keep their colours.
std::vector<Vec3> chooseColours(const Canvas& c) {
  // Colours are binned at 4-5-4 bits, fine enough to place 255 centres and quick; images
  // with few colours are binned at full RGB565 precision instead.
  std::vector<Bin> bins;
  // The fine pass runs only when the coarse one found fewer than 512 bins, and replaces its
  // result.
  for (int fine = 0; fine < 2 && bins.size() < 512; ++fine) {
    size_t n = fine ? 65536 : 8192;
    std::vector<double> count(n, 0.0);
    std::vector<Vec3> sumBin(n);
    for (const Vec3& p : c.px) {
      uint16_t v = to565(p);
      size_t key = fine ? v : size_t((v >> 12) << 9 | ((v >> 6) & 31) << 4 | ((v >> 1) & 15));
      count[key] += 1;
      // Summing the unrounded colours makes each bin's mean more exact than its key.
      sumBin[key] = sumBin[key] + Vec3{clamp01(p.x), clamp01(p.y), clamp01(p.z)};
    }
    bins.clear();
    for (size_t i = 0; i < n; ++i)
      if (count[i] > 0) bins.push_back({sumBin[i] * (1.0 / count[i]), std::sqrt(count[i])});
  }
  std::vector<Vec3> centre;
  if (bins.size() <= 255) {
    for (const Bin& b : bins) centre.push_back(b.colour);
    return centre;
  }
  // Start from weighted luminance quantiles, then refine.
  std::sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return luma(a.colour) < luma(b.colour); });
  double total = 0;
  for (const Bin& b : bins) total += b.weight;
  const int k = 255;
  double acc = 0;
  size_t bi = 0;
  for (int i = 0; i < k; ++i) {
    // Each centre starts at the middle of an equal share of the weight. One heavy bin may seed
    // several identical centres; ties go to the first, and the others come out empty and are moved
    // below.
    double target = (i + 0.5) * total / k;
    while (bi + 1 < bins.size() && acc + bins[bi].weight < target) acc += bins[bi++].weight;
    centre.push_back(bins[bi].colour);
  }
  std::vector<int> owner(bins.size(), 0);
  for (int iter = 0; iter < 10; ++iter) {
    std::vector<Vec3> sum(static_cast<size_t>(k));
    std::vector<double> w(static_cast<size_t>(k), 0.0);
    std::vector<double> err(bins.size());
    for (size_t i = 0; i < bins.size(); ++i) {
      int best = 0;
      double bd = 1e30;
      for (int j = 0; j < k; ++j) {
        double d = dist(bins[i].colour, centre[size_t(j)]);
        if (d < bd) {
          bd = d;
          best = j;
        }
      }
      owner[i] = best;
      err[i] = bd * bins[i].weight;
      sum[size_t(best)] = sum[size_t(best)] + bins[i].colour * bins[i].weight;
      w[size_t(best)] += bins[i].weight;
    }
    for (int j = 0; j < k; ++j) {
      if (w[size_t(j)] > 0) {
        centre[size_t(j)] = sum[size_t(j)] * (1.0 / w[size_t(j)]);
      } else {  // an empty cluster moves to the worst-served colour
        size_t worst = size_t(std::max_element(err.begin(), err.end()) - err.begin());
        centre[size_t(j)] = bins[worst].colour;
        // Clearing the error makes the next empty cluster in this pass pick another bin.
        err[worst] = 0;
      }
    }
  }
  return centre;
}

}  // namespace

Reduced reduce(const Canvas& c, double dither) {
  std::vector<Vec3> centre = chooseColours(c);
  // Black plus at most 255 centres never exceeds 256 entries. Sorting by luminance puts black at
  // index 0, and the tie on the raw value keeps the order fixed.
  std::vector<uint16_t> cols{0};
  for (Vec3 v : centre) cols.push_back(to565(v));
  std::sort(cols.begin(), cols.end(), [](uint16_t a, uint16_t b) {
    double la = luma(from565(a)), lb = luma(from565(b));
    return la != lb ? la < lb : a < b;
  });
  while (cols.size() < 256) cols.push_back(cols.back());
  Reduced out;
  std::array<Vec3, 256> pal;
  for (int i = 0; i < 256; ++i) {
    out.palette.colour[i] = cols[size_t(i)];
    pal[size_t(i)] = from565(cols[size_t(i)]);
  }
  out.image.width = c.width;
  out.image.height = c.height;
  out.image.pixels.resize(c.px.size());
  // Floyd-Steinberg error diffusion, serpentine.
  std::vector<int16_t> nearest(65536, -1);
  // One spare cell at each end takes the error pushed past the row's edges, which is why every
  // index is shifted by one.
  std::vector<Vec3> cur(size_t(c.width) + 2), next(size_t(c.width) + 2);
  for (int y = 0; y < c.height; ++y) {
    std::fill(next.begin(), next.end(), Vec3{});
    bool rev = y & 1;
    for (int n = 0; n < c.width; ++n) {
      int x = rev ? c.width - 1 - n : n;
      Vec3 src = c.px[size_t(y) * size_t(c.width) + size_t(x)];
      Vec3 want = src + cur[size_t(x) + 1] * dither;
      // Clamping before the error is measured stops unreachable values from piling up error along
      // the row.
      want = {clamp01(want.x), clamp01(want.y), clamp01(want.z)};
      // The nearest colour of the wanted value, looked up once per RGB565 value.
      uint16_t key = to565(want);
      int best = nearest[key];
      if (best < 0) {
        // Searching from the rounded key, not the exact colour, makes the cached answer
        // independent of which pixel asked first. Strict comparison also means repeated palette
        // entries resolve to the lowest index.
        Vec3 k = from565(key);
        double bd = 1e30;
        for (int j = 0; j < 256; ++j) {
          double d = dist(k, pal[size_t(j)]);
          if (d < bd) {
            bd = d;
            best = j;
          }
        }
        nearest[key] = int16_t(best);
      }
      out.image.pixels[size_t(y) * size_t(c.width) + size_t(x)] = uint8_t(best);
      // Measured from the unrounded value, so the key's rounding loss is diffused too. The four
      // shares add up to 1; dither scales them when they are read.
      Vec3 e = want - pal[size_t(best)];
      int dir = rev ? -1 : 1;
      cur[size_t(x + dir) + 1] = cur[size_t(x + dir) + 1] + e * (7.0 / 16);
      next[size_t(x - dir) + 1] = next[size_t(x - dir) + 1] + e * (3.0 / 16);
      next[size_t(x) + 1] = next[size_t(x) + 1] + e * (5.0 / 16);
      next[size_t(x + dir) + 1] = next[size_t(x + dir) + 1] + e * (1.0 / 16);
    }
    // The row below becomes current, and the used buffer is cleared at the top of the loop.
    std::swap(cur, next);
  }
  return out;
}

}  // namespace art
