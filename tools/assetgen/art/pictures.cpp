// The full-screen pictures 6..12 and the panorama.
#include <algorithm>
#include <cmath>

#include "art/makers.h"

namespace art {
namespace {

// Scatters stars over a canvas: tiny points with a soft halo, a few brighter with rays.
void stars(Canvas& c, int count, double brightness, int seed, double yMax = 1e9) {
  for (int i = 0; i < count; ++i) {
    double sx = hash2(i, 1, seed) * c.width, sy = hash2(i, 2, seed) * c.height;
    if (sy > yMax) continue;
    double m = std::pow(hash2(i, 3, seed), 3) * brightness;
    double warm = hash2(i, 4, seed);
    Vec3 tint = mix(rgb(170, 190, 255), rgb(255, 220, 170), warm);
    int rad = m > 0.6 * brightness ? 6 : 2;
    for (int y = int(sy) - rad; y <= int(sy) + rad; ++y)
      for (int x = int(sx) - rad; x <= int(sx) + rad; ++x) {
        if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
        double dx = x + 0.5 - sx, dy = y + 0.5 - sy;
        double d2 = dx * dx + dy * dy;
        double v = m * std::exp(-d2 * 1.8);
        if (rad > 2)
          v += m * 0.25 *
               (std::exp(-dy * dy * 3) * std::exp(-std::abs(dx) * 0.7) +
                std::exp(-dx * dx * 3) * std::exp(-std::abs(dy) * 0.7));
        c.at(x, y) = c.at(x, y) + tint * v;
      }
  }
}

// A colour of hue h (degrees), saturation s and value v, each 0..1 but the hue.
Vec3 hsv(double h, double s, double v) {
  h = std::fmod(h, 360.0) / 60.0;
  if (h < 0) h += 6;
  int i = int(h);
  double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

// The pictures drawn brightened towards white keep only the colour that is pure to begin
// with: brightening lifts every channel by the same share of its headroom, so a pixel keeps
// at most (1 - share) of its saturation, and less the darker it is. Pushes each pixel's
// saturation and value up (purity and lift 0..1), its hue kept.
void purify(Canvas& c, double purity, double lift) {
  for (Vec3& p : c.px) {
    Vec3 q{clamp01(p.x), clamp01(p.y), clamp01(p.z)};
    double mx = std::max({q.x, q.y, q.z}), mn = std::min({q.x, q.y, q.z});
    if (mx <= 0) continue;
    double s = (mx - mn) / mx;
    double s2 = 1 - std::pow(1 - s, 1 + 3 * purity);
    double v2 = mx + (1 - mx) * lift * std::sqrt(s);
    // Rebuild from the channels' places between min and max.
    auto channel = [&](double ch) {
      double rel = mx > mn ? (ch - mn) / (mx - mn) : 1.0;
      return v2 * (1 - s2 * (1 - rel));
    };
    p = {channel(q.x), channel(q.y), channel(q.z)};
  }
}

// --- picture 6: an eclipse, the corona blazing round a black disc ---------------------
Canvas eclipse() {
  Canvas c(320, 240);
  const double cx = 234, cy = 72, R = 32;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double r = std::sqrt(dx * dx + dy * dy);
      double a = std::atan2(dy, dx);
      Vec3 col;
      if (r > R) {
        double t = (r - R) / R;
        // Streamers: angular noise sampled on a circle so it closes up smoothly.
        double s = fbm(std::cos(a) * 3 + 10, std::sin(a) * 3 + 10, 5, 81);
        double s2 = fbm(std::cos(a) * 9 + 4, std::sin(a) * 9 + 4, 3, 82);
        double reach = 0.25 + 1.6 * std::pow(s, 2.2) + 0.3 * s2;
        double corona = std::exp(-t / (0.18 * reach)) * 0.9 + std::exp(-t / (0.7 * reach)) * 0.35 * s;
        double rim = std::exp(-(r - R) * 0.9) * 1.1;
        col = rgb(255, 170, 90) * corona + rgb(255, 240, 220) * rim;
        col = col + rgb(120, 90, 255) * (0.12 * std::exp(-t * 0.9));
      }
      // The diamond ring: the first light breaking past the disc's edge.
      double bx = cx + R * std::cos(-2.4), by = cy + R * std::sin(-2.4);
      double bd = std::hypot(x + 0.5 - bx, y + 0.5 - by);
      col = col + rgb(255, 250, 235) * (1.6 * std::exp(-bd * bd / 10)) + rgb(255, 200, 140) * (0.5 * std::exp(-bd / 9));
      double flareX = std::exp(-std::pow((y + 0.5 - by) / 1.2, 2)) * std::exp(-std::abs(x + 0.5 - bx) / 45);
      col = col + rgb(200, 180, 255) * (0.6 * flareX);
      c.at(x, y) = col;
    }
  stars(c, 160, 0.9, 83);
  // Keep the disc itself black over the stars.
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < R - 0.5) c.at(x, y) = Vec3{};
  return c;
}

// --- picture 7: caustics of sunlight in amber shallows ---------------------------------
// Two warped cellular nets of bright lines, where light gathers under the waves.
double causticNet(double x, double y, double scale, int seed) {
  double wx = x / scale + 1.3 * fbm(x / (scale * 1.6), y / (scale * 1.6), 3, seed);
  double wy = y / scale + 1.3 * fbm(x / (scale * 1.6) + 5, y / (scale * 1.6) + 3, 3, seed + 1);
  double f1, f2;
  cellsTiled(wx, wy, 1 << 12, seed + 2, f1, f2);
  return std::exp(-(f2 - f1) * 7);
}

Canvas caustics() {
  Canvas c(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      double a = 0, hot = 0;
      for (int s = 0; s < 4; ++s) {
        double px = x + 0.25 + 0.5 * (s & 1), py = y + 0.25 + 0.5 * (s >> 1);
        double n1 = causticNet(px, py, 34, 91), n2 = causticNet(px + 100, py * 1.1, 21, 95);
        a += 0.5 * n1 * n1 + 0.3 * n2 * n2;
        hot += n1 * n2;
      }
      a *= 0.25;
      hot *= 0.25;
      double depth = y / 240.0;
      double dx = (x - 160) / 160.0, dy = (y - 100) / 140.0;
      double vignette = clamp01(dx * dx + dy * dy);
      // Shafts of light slanting down from the surface.
      double shaft = std::pow(fbm((x + y * 0.35) / 26.0, 0.5, 3, 97), 3.0) * (1.3 - depth);
      // Warm water over a sunlit floor: pure crimson where no light gathers, through orange
      // and gold to pale yellow only where the nets cross. Every colour keeps its blue at zero
      // and its brightest channel high, so the picture stays warm when drawn brightened.
      double lines = std::pow(std::min(a * 1.4, 1.0), 0.7) * 0.75 + 0.6 * smoothstep(0.2, 0.7, hot);
      double light = lines * (1.0 - 0.45 * depth) + 0.35 * shaft;
      Vec3 deep = mix(hsv(8, 1, 1), hsv(350, 1, 0.8), std::pow(depth, 0.8) * 0.7 + 0.3 * vignette);
      Vec3 gold = mix(hsv(38, 1, 1), hsv(48, 1, 1), smoothstep(0.35, 0.65, fbm(x / 80.0, y / 80.0, 3, 99)));
      c.at(x, y) = gradient({{0.0, deep}, {0.35, hsv(22, 1, 1)}, {0.7, gold}, {1.0, hsv(55, 0.55, 1)}}, clamp01(light));
    }
  purify(c, 0.9, 0.8);
  return c;
}

// --- picture 8: chrome spheres over a mirror floor at dusk (raytraced) ----------------
struct Sphere {
  Vec3 c;
  double r;
  Vec3 tint;
  bool glass = false;
};
const Sphere kSpheres[] = {
    {{-1.6, 1.0, 6.0}, 1.0, {1.0, 0.75, 0.3}}, {{0.9, 0.7, 5.0}, 0.7, {0.3, 0.85, 1.0}, true},
    {{2.6, 1.4, 8.5}, 1.4, {1.0, 0.5, 0.25}},  {{-0.2, 0.35, 3.6}, 0.35, {0.9, 0.9, 1.0}},
    {{-6.0, 2.2, 15.0}, 2.2, {0.7, 0.4, 1.0}},
};

// Deep, saturated colours with the grey taken out: the picture is drawn brightened by about
// 60 % towards white, which only colour that is pure to begin with survives.
Vec3 duskSky(Vec3 d) {
  double h = std::max(0.0, d.y);
  Vec3 col = gradient({{0.0, rgb(255, 190, 20)},
                       {0.03, rgb(255, 90, 0)},
                       {0.09, rgb(230, 0, 90)},
                       {0.2, rgb(170, 0, 230)},
                       {0.45, rgb(90, 0, 255)},
                       {1.0, rgb(40, 0, 210)}},
                      std::pow(h, 0.8));
  Vec3 sun = normalize({0.3, 0.08, 1.0});
  double s = std::max(0.0, dot(d, sun));
  col = col + rgb(255, 150, 0) * (std::pow(s, 40) * 0.8 + std::pow(s, 6) * 0.2);
  col = col + rgb(255, 230, 160) * (std::pow(s, 2000) * 1.0);
  return col;
}

Vec3 trace(Vec3 o, Vec3 d, int depth) {
  double best = 1e9;
  int hit = -1;
  for (int i = 0; i < 5; ++i) {
    Vec3 oc = o - kSpheres[i].c;
    double b = dot(oc, d), cc = dot(oc, oc) - kSpheres[i].r * kSpheres[i].r;
    double disc = b * b - cc;
    if (disc < 0) continue;
    double t = -b - std::sqrt(disc);
    if (t > 1e-4 && t < best) {
      best = t;
      hit = i;
    }
  }
  double tFloor = d.y < 0 ? -o.y / d.y : 1e9;
  if (hit >= 0 && best < tFloor) {
    Vec3 p = o + d * best;
    Vec3 n = normalize(p - kSpheres[hit].c);
    Vec3 r = d - n * (2 * dot(d, n));
    Vec3 refl = depth > 0 ? trace(p, r, depth - 1) : duskSky(r);
    const Sphere& sp = kSpheres[hit];
    if (sp.glass && depth > 0) {
      // Glass: refract in, cross the sphere, refract out; Fresnel mixes in the reflection.
      double cosi = -dot(d, n), eta = 1 / 1.5;
      double k = 1 - eta * eta * (1 - cosi * cosi);
      Vec3 in = normalize(d * eta + n * (eta * cosi - std::sqrt(k)));
      Vec3 exitP = p + in * (2 * dot(sp.c - p, in));
      Vec3 en = normalize(sp.c - exitP);
      double cose = -dot(in, en), k2 = 1 - 1.5 * 1.5 * (1 - cose * cose);
      Vec3 out = k2 > 0 ? normalize(in * 1.5 + en * (1.5 * cose - std::sqrt(k2))) : in - en * (2 * dot(in, en));
      Vec3 through = trace(exitP + out * 1e-3, out, depth - 1) * sp.tint;
      double fres = 0.04 + 0.96 * std::pow(1 - cosi, 5);
      return mix(through, refl, fres);
    }
    double fres = 0.7 + 0.3 * std::pow(1 - std::abs(dot(d, n)), 3);
    return refl * sp.tint * fres;
  }
  if (tFloor < 1e8) {
    Vec3 p = o + d * tFloor;
    double gx = p.x - std::floor(p.x), gz = p.z - std::floor(p.z);
    double lw = 0.03 + 0.004 * tFloor;
    double line = std::max(smoothstep(lw, 0.0, std::min(gx, 1 - gx)), smoothstep(lw, 0.0, std::min(gz, 1 - gz)));
    double fade = std::exp(-tFloor * 0.05);
    Vec3 r{d.x, -d.y, d.z};
    Vec3 refl = depth > 0 ? trace(p, r, depth - 1) : duskSky(r);
    // Soft contact shadows under the spheres.
    double shadow = 1;
    for (const Sphere& s : kSpheres) {
      double dd = std::hypot(p.x - s.c.x, p.z - s.c.z);
      shadow *= 1 - 0.7 * std::exp(-std::pow(dd / (s.r * 1.1), 2));
    }
    Vec3 floorCol = rgb(60, 0, 200) + rgb(255, 130, 0) * (line * 1.0 * fade);
    Vec3 col = floorCol * shadow + refl * (0.55 * shadow);
    return mix(duskSky({d.x, 0.0, d.z}), col, fade * 0.7 + 0.3);
  }
  return duskSky(d);
}

Canvas chromeSpheres() {
  Canvas c(320, 240);
  Vec3 eye{0, 1.2, -1.0};
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      Vec3 acc;
      for (int s = 0; s < 4; ++s) {
        double px = ((x + 0.25 + 0.5 * (s & 1)) - 160) / 200.0;
        double py = (120 - (y + 0.25 + 0.5 * (s >> 1))) / 200.0;
        Vec3 d = normalize({px, py - 0.08, 1.0});
        acc = acc + trace(eye, d, 3);
      }
      c.at(x, y) = acc * 0.25;
    }
  purify(c, 0.9, 0.8);
  return c;
}

// --- picture 9: the sun setting over the sea -------------------------------------------
double ridge(double x, int seed, double scale) { return fbm(x * scale, 0.5 + seed * 3.1, 6, seed); }

Canvas sunset() {
  Canvas c(320, 240);
  const double horizon = 150, sunX = 96, sunY = 112, sunR = 22;
  auto sky = [&](double x, double y) {
    double t = clamp01(y / horizon);
    Vec3 col = gradient({{0.0, rgb(50, 24, 110)},
                         {0.35, rgb(150, 60, 150)},
                         {0.65, rgb(240, 110, 90)},
                         {0.88, rgb(250, 150, 70)},
                         {1.0, rgb(255, 190, 110)}},
                        t);
    double d = std::hypot(x - sunX, (y - sunY) * 1.3);
    col = col + rgb(255, 170, 100) * (0.3 * std::exp(-d / 45));
    // Long thin clouds lit from below.
    double cl = fbm(x / 140.0, y / 9.0, 5, 101);
    double band = smoothstep(0.5, 0.7, cl) * smoothstep(horizon, 20, y);
    Vec3 lit = mix(rgb(255, 150, 110), rgb(120, 50, 110), clamp01(1 - t * 1.2));
    col = mix(col, lit, band * 0.75);
    if (d < sunR) col = mix(rgb(255, 215, 130), rgb(255, 140, 60), std::pow(d / sunR, 2));
    return col;
  };
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      Vec3 col;
      if (y < horizon) {
        col = sky(x, y);
        // Two ranges of hills, the far one lost in haze.
        double far = horizon - 10 - 22 * ridge(x / 320.0, 5, 3.0);
        double nearR = horizon + 2 - 30 * std::pow(ridge(x / 320.0 + 3, 7, 2.2), 2);
        if (y > far)
          col = mix(col, rgb(170, 80, 120), 0.9) +
                rgb(255, 160, 90) * (0.25 * std::exp(-std::hypot(x - sunX, y - far) / 30));
        if (y > nearR) col = rgb(70, 30, 80) + rgb(160, 60, 60) * (0.15 * (y - nearR) / 20);
      } else {
        double depth = (y - horizon) / (240 - horizon);
        double wave = fbm(x / 50.0, (y - horizon) * (y - horizon) / 120.0, 4, 107) - 0.5;
        double my = horizon - (y - horizon) * 1.4 + wave * 14 * (0.3 + depth);
        my = std::max(0.0, my);
        col = sky(x + wave * 10, my) * (0.75 - 0.3 * depth);
        // The sun's path on the water: a column of glitter widening towards us.
        double width = 14 + 70 * depth;
        double g = std::exp(-std::pow((x - sunX) / width, 2));
        double sparkle = smoothstep(0.55, 0.75, fbm(x / 3.0, (y - horizon) * 1.6, 3, 109));
        col = col + rgb(255, 210, 140) * (g * (0.25 + sparkle * 0.9) * (1 - 0.4 * depth));
      }
      c.at(x, y) = col;
    }
  return c;
}

// --- picture 10: a Julia set -----------------------------------------------------------
Canvas julia() {
  Canvas c(320, 240);
  const double cr = -0.745, ci = 0.113;
  const int maxIter = 200;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      Vec3 acc;
      for (int s = 0; s < 4; ++s) {
        double zr = ((x + 0.25 + 0.5 * (s & 1)) - 160) / 105.0;
        double zi = ((y + 0.25 + 0.5 * (s >> 1)) - 120) / 105.0;
        double trap = 1e9;
        int n = 0;
        for (; n < maxIter && zr * zr + zi * zi < 256; ++n) {
          double t = zr * zr - zi * zi + cr;
          zi = 2 * zr * zi + ci;
          zr = t;
          trap = std::min(trap, std::abs(zr * zr + zi * zi - 0.25));
        }
        Vec3 col;
        if (n == maxIter) {
          col = mix(rgb(10, 20, 60), rgb(40, 90, 150), std::exp(-trap * 12));
        } else {
          double sm = n + 1 - std::log2(std::log2(zr * zr + zi * zi) * 0.5);
          double v = std::pow(sm / 60.0, 0.55);
          col = gradient({{0.0, rgb(4, 12, 40)},
                          {0.35, rgb(10, 80, 110)},
                          {0.6, rgb(30, 170, 170)},
                          {0.8, rgb(230, 190, 90)},
                          {0.92, rgb(200, 240, 210)},
                          {1.0, rgb(110, 200, 190)}},
                         std::min(v, 1.0));
        }
        acc = acc + col;
      }
      c.at(x, y) = acc * (0.25 * 0.92);
    }
  return c;
}

// --- picture 11: a nebula --------------------------------------------------------------
Canvas nebula() {
  Canvas c(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      double u = x / 120.0, v = y / 120.0;
      double wx = fbm(u + 1.7, v + 9.2, 5, 111), wy = fbm(u + 8.3, v + 2.8, 5, 112);
      double gas = fbm(u + 2.5 * wx, v + 2.5 * wy, 6, 113);
      double glow = smoothstep(0.3, 0.62, gas);
      double dust = smoothstep(0.48, 0.66, fbm(u * 1.7 + wx, v * 1.7 - wy, 5, 114));
      double core = std::exp(-std::hypot(x - 170.0, (y - 110.0) * 1.2) / 90);
      // Drawn brightened by half towards white: the void is a deep violet rather than black,
      // the gas pure magenta and blue, white only in the core, so colour survives the brightening.
      // Teal gas glowing out of a deep sea-blue void, edged with rose filaments: between the
      // blue of part 4 and the violet of part 6.
      Vec3 col = mix(hsv(212, 1, 0.75), hsv(200, 1, 0.9), v * 0.5);
      col = mix(col, mix(hsv(165, 1, 1), hsv(182, 1, 1), wx), clamp01(glow * (0.7 + 0.6 * core)));
      col = mix(col, hsv(335, 1, 1), smoothstep(0.45, 0.75, wy) * 0.85 * (1 - glow));
      col = mix(col, hsv(60, 0.5, 1), std::pow(glow, 2.5) * std::pow(core, 0.7) * 0.6);
      col = mix(col, hsv(225, 1, 0.45), 0.6 * dust);
      c.at(x, y) = col;
    }
  stars(c, 140, 1.0, 115);
  purify(c, 0.5, 0.4);
  return c;
}

// --- picture 12: mountains under a burning dusk -----------------------------------------------------
Canvas dusk() {
  Canvas c(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      double t = y / 240.0;
      // A sky on fire: crimson overhead, scarlet and orange down to a gold horizon.
      Vec3 col = gradient({{0.0, hsv(335, 1, 0.85)},
                           {0.25, hsv(350, 1, 1)},
                           {0.45, hsv(8, 1, 1)},
                           {0.6, hsv(25, 1, 1)},
                           {0.7, hsv(40, 1, 1)}},
                          t);
      double moon = std::hypot(x - 240.0, y - 46.0);
      col = mix(col, hsv(48, 0.55, 1), moon < 11 ? 0.9 : 0.35 * std::exp(-(moon - 11) / 18));
      c.at(x, y) = col;
    }
  stars(c, 120, 0.5, 121, 90);
  // Ranges from far to near: each one darker, bluer and sharper, with mist in its valleys.
  const int layers = 6;
  for (int l = 0; l < layers; ++l) {
    double k = double(l) / (layers - 1);
    double base = 106 + 72 * k;
    double amp = 40 + 16 * k;
    // Ranges in magenta and violet against the scarlet and gold: hue, unlike darkness,
    // still parts them from the sky once the picture is brightened.
    Vec3 rock = mix(hsv(318, 1, 0.75), hsv(280, 1, 0.6), std::pow(k, 0.7));
    Vec3 litRock = mix(hsv(30, 1, 1), hsv(330, 1, 0.95), k);
    for (int x = 0; x < 320; ++x) {
      double fx = x / 320.0 * (1.5 + k * 1.5) + l * 7.3;
      double hgt = fbm(fx, l * 2.0, 7, 123 + l);
      double top = base - amp * (hgt - 0.25) * 2.2;
      for (int y = std::max(0, int(top)); y < 240; ++y) {
        double cover = clamp01(y + 1 - top);
        double below = y - top;
        // Relief lit from the glow on the right: the slope of a 2D noise field.
        double sx = 60.0 - 20 * k, sy = 40.0 - 10 * k;
        double gx = fbm((x + 1) / sx, y / sy + l * 3, 6, 127 + l) - fbm((x - 1) / sx, y / sy + l * 3, 6, 127 + l);
        double rim = std::exp(-below / (2.5 + 3 * k));
        double shade = clamp01(0.4 + gx * (5 - 3.5 * k) + 0.6 * rim - below / (90.0 - 40 * k));
        Vec3 col = mix(rock, litRock, shade);
        double mist = smoothstep(base - 25, base + 30, y) * (1 - k * 0.6);
        col = mix(col, hsv(350, 1, 1.0 - 0.4 * k), mist * 0.2);
        c.at(x, y) = mix(c.at(x, y), col, cover);
      }
    }
  }
  // A still lake in front mirrors the ranges and the sky, broken by slow ripples.
  const int shore = 192;
  Canvas above = c;
  for (int y = shore; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      double depth = double(y - shore) / (240 - shore);
      double ripple = (fbm(x / 40.0, y * y / 90.0, 3, 129) - 0.5) * (2 + 8 * depth);
      int sy = std::clamp(2 * shore - y - int(std::lround(ripple * 0.5)), 0, shore - 1);
      int sx = std::clamp(x + int(std::lround(ripple)), 0, 319);
      Vec3 m = mix(above.at(sx, sy), hsv(300, 1, 0.6), 0.35 * depth);
      // The moon's path: a broken column of glints under it, widening towards us.
      double path = std::exp(-std::pow((x + ripple - 240) / (6 + 26 * depth), 2));
      double glint = smoothstep(0.5, 0.72, fbm(x / 4.0, y * 1.3, 3, 131));
      m = mix(m, hsv(45, 0.7, 1), clamp01(path * (0.15 + 0.8 * glint)));
      double edge = y == shore ? 0.6 : 0.0;
      c.at(x, y) = mix(m, rgb(255, 150, 90), edge);
    }
  // Drawn brightened by half towards white: purer colour keeps it from washing out.
  purify(c, 0.9, 0.8);
  return c;
}

}  // namespace

Canvas makePicture(int k) {
  switch (k) {
    case 6: return eclipse();
    case 7: return caustics();
    case 8: return chromeSpheres();
    case 9: return sunset();
    case 10: return julia();
    case 11: return nebula();
    default: return dusk();
  }
}

// --- the panorama: aurora curtains and stars over black --------------------------------
Canvas makePanorama() {
  Canvas c(640, 320);
  struct Curtain {
    double y, amp, height;
    Vec3 low, high;
    int seed;
  };
  const Curtain curtains[] = {
      {200, 70, 55, rgb(60, 255, 160), rgb(150, 60, 255), 131},
      {120, 50, 45, rgb(90, 230, 255), rgb(230, 70, 200), 132},
  };
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 640; ++x) {
      Vec3 col;
      for (const Curtain& cu : curtains) {
        double fx = x / 640.0;
        // Each curtain hangs over part of the sky only, and folds along its lower edge.
        double envelope = smoothstep(0.38, 0.62, fbm(fx * 2.2, 4.0, 3, cu.seed + 30));
        if (envelope <= 0) continue;
        double edge = cu.y + cu.amp * (fbm(fx * 4, 0.3, 5, cu.seed) - 0.5) * 2;
        double above = edge - y;
        if (above < -6) continue;
        double rays = std::pow(fbm(x / 5.0 + y / 60.0, 0.7, 3, cu.seed + 10), 3) * 3.0;
        double fall = above < 0 ? std::exp(-above * above / 5) : std::exp(-above / cu.height);
        double lowEdge = above < 0 ? 1.0 : 1.0 + 0.8 * std::exp(-above / 4);
        double i = fall * rays * lowEdge * envelope;
        col = col + mix(cu.low, cu.high, clamp01(above / (cu.height * 1.5))) * i;
      }
      double cloud = smoothstep(0.55, 0.8, fbm(x / 110.0, y / 60.0, 5, 135));
      col = col + mix(rgb(90, 60, 160), rgb(40, 90, 160), fbm(x / 200.0, y / 200.0, 2, 136)) * (cloud * 0.3);
      c.at(x, y) = col;
    }
  stars(c, 900, 1.0, 137);
  return c;
}

}  // namespace art
