// The six textures: tunnel walls, skins and the environment map, all 256 x 256.
#include <algorithm>
#include <cmath>

#include "art/makers.h"

namespace art {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Riveted hull panels that tile every 256 texels: a grid of plates with bevelled edges,
// each plate with its own tone and a slow tiled noise for wear.
struct Plate {
  double tone;   // per-plate brightness variation, 0..1
  double bevel;  // -1 dark edge .. +1 lit edge, 0 inside
  double seam;   // 1 in the groove between plates
  double rivet;  // 1 on a rivet head
};

Plate plateAt(int x, int y, int cell, int seed) {
  int cx = x / cell, cy = y / cell;
  int lx = x % cell, ly = y % cell;
  Plate p{};
  p.tone = hash2(cx, cy, seed);
  int e = cell - 1;
  if (lx == 0 || ly == 0) p.seam = 1;
  else if (lx <= 2 || ly <= 2) p.bevel = 1;
  else if (lx >= e - 2 || ly >= e - 2) p.bevel = -1;
  int rx = lx < cell / 2 ? lx - 6 : lx - (e - 5);
  int ry = ly < cell / 2 ? ly - 6 : ly - (e - 5);
  double rd = std::sqrt(double(rx * rx + ry * ry));
  if (rd < 2.2) p.rivet = 1 - rd / 2.2;
  return p;
}

// The sky seen in a chrome ball: a crimson zenith, rose, an amber horizon, a dark floor
// with a glowing amber grid, and the sun high on the left. Part 1 wears this through a tint
// that adds green and takes blue away, so its colours keep red high and green low: tinted,
// they stay red, orange and gold (violets and blue-greys would turn olive).
Vec3 skyReflection(double nx, double ny) {
  double r2 = nx * nx + ny * ny;
  if (r2 > 0.999) {
    double s = 0.9995 / std::sqrt(r2);
    nx *= s;
    ny *= s;
    r2 = nx * nx + ny * ny;
  }
  double nz = std::sqrt(1 - r2);
  // Reflect the view ray (0, 0, -1) about the normal; y grows downwards on the texture.
  Vec3 d{2 * nz * nx, -2 * nz * ny, 2 * nz * nz - 1};
  Vec3 col;
  if (d.y >= 0) {
    double h = std::pow(d.y, 0.6);
    col = gradient({{0.0, rgb(255, 170, 60)},
                    {0.12, rgb(240, 90, 70)},
                    {0.35, rgb(200, 30, 110)},
                    {0.7, rgb(120, 10, 120)},
                    {1.0, rgb(60, 0, 100)}},
                   h);
    double clouds = fbm(d.x / (d.y + 0.15) * 1.5, d.z / (d.y + 0.15) * 1.5, 4, 71);
    col = mix(col, col * 1.3 + rgb(40, 10, 20), smoothstep(0.55, 0.8, clouds) * (1 - h) * 0.7);
  } else {
    double h = -d.y;
    col =
        gradient({{0.0, rgb(220, 90, 50)}, {0.08, rgb(100, 10, 50)}, {0.5, rgb(45, 0, 40)}, {1.0, rgb(24, 0, 28)}}, h);
    double gx = d.x / h, gz = d.z / h;
    double lx = std::abs(gx - std::round(gx)), lz = std::abs(gz - std::round(gz));
    double line = std::max(smoothstep(0.08, 0.0, lx), smoothstep(0.08, 0.0, lz)) * std::min(1.0, h * 3);
    col = col + rgb(255, 110, 20) * (0.7 * line);
  }
  Vec3 sun = normalize({-0.5, 0.55, 0.65});
  double s = std::max(0.0, dot(d, sun));
  col = col + rgb(255, 240, 210) * (std::pow(s, 400) * 1.2 + std::pow(s, 12) * 0.35);
  return col;
}

Canvas hullWithMirror() {
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      Plate p = plateAt(x, y, 32, 5);
      double wear = fbmTiled(x / 32.0, y / 32.0, 8, 5, 11);
      // Lit plates: part 8 shows this texture enlarged over half its frame, part 4 as its tunnel.
      Vec3 base = mix(rgb(44, 52, 140), rgb(105, 80, 200), p.tone * 0.6 + wear * 0.5);
      base = base * (0.75 + 0.5 * wear);
      if (p.bevel > 0) base = base * 1.55 + rgb(20, 30, 50);
      if (p.bevel < 0) base = base * 0.5;
      if (p.seam > 0) base = rgb(120, 150, 255) * 0.9;  // glowing seams
      if (p.rivet > 0) base = mix(base, rgb(230, 220, 255), p.rivet);
      // Glow bleeding from the seams onto the plates.
      int lx = x % 32, ly = y % 32;
      int dseam = std::min(std::min(lx, 32 - lx), std::min(ly, 32 - ly));
      base = base + rgb(40, 60, 160) * (0.5 * std::exp(-dseam / 2.5));
      // The mirror: a chrome ball in a bevelled ring around the centre.
      double dx = (x + 0.5 - 128) / 64.0, dy = (y + 0.5 - 128) / 64.0;
      double r = std::sqrt(dx * dx + dy * dy);
      Vec3 mirror = skyReflection(dx, dy);
      // The ring fades into the hull over several texels: the tunnel of part 4 magnifies the
      // texture, and a hard-edged bright ring there reads as blocky rings of gold.
      double inMirror = smoothstep(1.40, 1.20, r);
      double ring = smoothstep(1.34, 1.10, r) * smoothstep(0.93, 1.04, r);
      // The ring is a dim bronze torus lit from the upper left.
      double tr = clamp01((r - 0.98) / 0.34);
      double nr = -std::cos(kPi * tr), nz = std::sin(kPi * tr);
      Vec3 rn{nr * dx / (r + 1e-9), nr * dy / (r + 1e-9), nz};
      Vec3 lightDir = normalize({-0.6, -0.6, 0.55});
      double diff = std::max(0.0, dot(rn, lightDir));
      Vec3 half = normalize(lightDir + Vec3{0, 0, 1});
      double specular = std::pow(std::max(0.0, dot(rn, half)), 12);
      Vec3 ringCol = rgb(150, 80, 90) * (0.35 + 0.55 * diff) + rgb(255, 200, 150) * (0.35 * specular);
      Vec3 inner = r < 1.0 ? mirror : mix(mirror, ringCol, smoothstep(0.96, 1.06, r));
      inner = mix(inner, ringCol, ring);
      c.at(x, y) = mix(base, inner, inMirror);
    }
  return c;
}

// Glowing amber veins between dark violet cells.
Canvas veins() {
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      double wx = x / 32.0 + 0.35 * (fbmTiled(x / 64.0, y / 64.0, 4, 3, 21) - 0.5);
      double wy = y / 32.0 + 0.35 * (fbmTiled(x / 64.0, y / 64.0, 4, 3, 22) - 0.5);
      double f1, f2;
      cellsTiled(wx, wy, 8, 31, f1, f2);
      double edge = f2 - f1;
      double vein = std::exp(-edge * 18);
      double glow = std::exp(-edge * 6);
      double n = fbmTiled(x / 16.0, y / 16.0, 16, 4, 23);
      Vec3 cell = mix(rgb(22, 10, 48), rgb(75, 32, 105), n) * (0.7 + 0.6 * f1);
      Vec3 col = cell + rgb(200, 90, 30) * (glow * 0.5) + rgb(255, 205, 120) * vein;
      c.at(x, y) = col;
    }
  return c;
}

// Bright marble in ivory, gold and teal, made for the darkening tints of its copies.
Canvas marble() {
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      double u = x / 256.0, v = y / 256.0;
      double warp = fbmTiled(u * 4, v * 4, 4, 6, 41);
      double bands = 0.5 + 0.5 * std::sin(2 * kPi * (2 * u + 3 * v) + warp * 9);
      double fine = fbmTiled(u * 16, v * 16, 16, 3, 43);
      Vec3 col = gradient({{0.0, rgb(20, 90, 110)},
                           {0.35, rgb(70, 190, 200)},
                           {0.55, rgb(250, 240, 215)},
                           {0.8, rgb(240, 180, 70)},
                           {1.0, rgb(160, 90, 30)}},
                          clamp01(bands * 0.85 + fine * 0.3 - 0.05));
      double vein = std::exp(-std::abs(bands - 0.5) * 30);
      col = mix(col, rgb(255, 250, 235), vein * 0.6);
      c.at(x, y) = col;
    }
  return c;
}

// A bevelled frame: thickness t outside the rectangle [x0, x1] x [y0, y1].
void frame(Canvas& c, int x0, int y0, int x1, int y1, int t, Vec3 light, Vec3 dark) {
  for (int y = std::max(0, y0 - t); y <= std::min(255, y1 + t); ++y)
    for (int x = std::max(0, x0 - t); x <= std::min(255, x1 + t); ++x) {
      if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
      int ox = x < x0 ? x0 - x : (x > x1 ? x - x1 : 0);
      int oy = y < y0 ? y0 - y : (y > y1 ? y - y1 : 0);
      int o = std::max(ox, oy);
      bool upperLeft = (x < x0 && ox >= oy) || (y < y0 && oy >= ox);
      double k = 1.0 - std::abs(o - t * 0.5) / (t * 0.5 + 0.5);
      Vec3 base = upperLeft ? light : dark;
      c.at(x, y) = base * (0.55 + 0.6 * k);
    }
}

// Dark glass where the show paints its live picture.
void glass(Canvas& c, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double u = double(x - x0) / (x1 - x0), v = double(y - y0) / (y1 - y0);
      c.at(x, y) = mix(rgb(10, 40, 60), rgb(4, 10, 30), v) + rgb(40, 60, 80) * (0.3 * smoothstep(0.3, 0.0, u + v));
    }
}

// Copper circuit panel around a monitor in the top right (the live screen copy).
Canvas circuitMonitor() {
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      Plate p = plateAt(x, y, 64, 51);
      double n = fbmTiled(x / 32.0, y / 32.0, 8, 4, 53);
      Vec3 col = mix(rgb(12, 40, 44), rgb(30, 80, 80), n);
      // Traces on an 8-texel grid, chosen per cell.
      int gx = x / 8, gy = y / 8, lx = x % 8, ly = y % 8;
      double h = hash2(gx, gy, 55);
      bool trace = (h < 0.45 && (ly == 3 || ly == 4)) || (h > 0.6 && (lx == 3 || lx == 4));
      bool pad = h > 0.9 && lx >= 2 && lx <= 5 && ly >= 2 && ly <= 5;
      if (trace) col = rgb(200, 120, 50) * (0.8 + 0.4 * n);
      if (pad) col = rgb(255, 210, 120);
      // Chips sit over the traces in some 32-texel cells, legs of gold along two sides.
      int qx = x % 32, qy = y % 32;
      if (hash2(x / 32, y / 32, 57) > 0.55) {
        if (qx >= 6 && qx <= 25 && qy >= 10 && qy <= 21) {
          double glint = std::exp(-std::abs((qx - 6) - (qy - 10) * 1.5 - 4) / 2.0);
          col = rgb(18, 20, 26) + rgb(60, 70, 90) * (0.5 * glint);
          if (qx == 8 && qy == 12) col = rgb(90, 100, 120);
        } else if (qx >= 7 && qx <= 24 && (qx % 3) != 0 && (qy == 8 || qy == 9 || qy == 22 || qy == 23)) {
          col = rgb(235, 190, 110);
        }
      }
      if (p.seam > 0) col = rgb(5, 12, 14);
      if (p.bevel > 0) col = col * 1.3;
      if (p.bevel < 0) col = col * 0.6;
      c.at(x, y) = col;
    }
  glass(c, 160, 3, 255, 78);
  frame(c, 160, 3, 255, 78, 6, rgb(240, 200, 130), rgb(110, 60, 30));
  return c;
}

// Scales of a creature: domed cells, iridescent from violet to teal, some glowing amber.
Canvas scales() {
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      double wx = x / 16.0 + 0.2 * (fbmTiled(x / 64.0, y / 64.0, 4, 3, 61) - 0.5);
      double wy = y / 16.0 + 0.2 * (fbmTiled(x / 64.0, y / 64.0, 4, 3, 62) - 0.5);
      double f1, f2;
      cellsTiled(wx, wy, 16, 63, f1, f2);
      int cx = int(std::floor(wx)), cy = int(std::floor(wy));
      double hue = hash2(((cx % 16) + 16) % 16, ((cy % 16) + 16) % 16, 64);
      double dome = clamp01(1 - f1 * 1.4);
      double crease = smoothstep(0.0, 0.12, f2 - f1);
      Vec3 col = mix(rgb(70, 30, 130), rgb(20, 140, 150), hue) * (0.35 + 0.9 * dome) * crease;
      col = col + rgb(255, 255, 255) * (std::pow(dome, 6) * 0.25);
      double spot = fbmTiled(x / 32.0, y / 32.0, 8, 3, 65);
      col = col + rgb(255, 150, 40) * (smoothstep(0.62, 0.75, spot) * dome * 0.9);
      c.at(x, y) = col;
    }
  return c;
}

// The back of part 6's display: a violet panel with glowing amber vents, a ribbed spine and
// corner screws, symmetric left to right, since it is seen from behind.
const int BACK_X0 = kDisplayBack.x0, BACK_X1 = kDisplayBack.x1, BACK_Y0 = kDisplayBack.y0, BACK_Y1 = kDisplayBack.y1;

void backPanel(Canvas& c) {
  const double w = BACK_X1 - BACK_X0, h = BACK_Y1 - BACK_Y0;
  for (int y = BACK_Y0; y <= BACK_Y1; ++y)
    for (int x = BACK_X0; x <= BACK_X1; ++x) {
      double u = (x - BACK_X0) / w, v = (y - BACK_Y0) / h;
      double mu = std::abs(u - 0.5);  // mirrored about the middle
      double grain = fbmTiled(x / 64.0, y / 3.0, 4, 3, 75);
      Vec3 col = mix(rgb(70, 20, 150), rgb(120, 40, 210), grain * 0.6 + 0.4 * (1 - v));
      // Bevelled edge of the panel.
      double edge = std::min({u, 1 - u, v, 1 - v}) * 60;
      if (edge < 3) col = mix(rgb(240, 170, 90), rgb(110, 40, 60), edge / 3);
      // Two columns of vent slots, glowing amber from inside.
      double slotU = (mu - 0.12) / 0.26, slotV = (v - 0.12) / 0.6;
      if (slotU >= 0 && slotU <= 1 && slotV >= 0 && slotV <= 1) {
        double row = slotV * 9 - std::floor(slotV * 9);
        double glow = smoothstep(0.15, 0.35, row) * smoothstep(0.85, 0.65, row);
        double across = std::sin(kPi * slotU);
        col = mix(rgb(30, 0, 50), mix(rgb(255, 90, 0), rgb(255, 200, 60), across * glow), glow);
      }
      // A ribbed central spine with a round amber lamp.
      if (mu < 0.05 && v > 0.08 && v < 0.92) col = col * (0.7 + 0.5 * (std::sin(y * 1.3) * 0.5 + 0.5));
      double lamp = std::hypot((u - 0.5) * w, (v - 0.83) * h);
      if (lamp < 12) col = mix(col, mix(rgb(255, 220, 120), rgb(255, 80, 0), lamp / 12), smoothstep(12, 9, lamp));
      // Screws in the corners.
      double sx = (mu - 0.45) * w, sy = (std::abs(v - 0.5) - 0.44) * h;
      double sd = std::hypot(sx, sy);
      if (sd < 3.5) col = mix(rgb(255, 230, 200), rgb(90, 60, 120), sd / 3.5);
      c.at(x, y) = col;
    }
}

// Anodised violet-blue metal with a framed screen on the upper left (the part's live picture
// goes there) and the display's back below. The env-mapped rim of the display reads texels
// 64..191: the plate's colour is pure, for it is seen over a brightened background.
Canvas brushedScreen() {
  Canvas c(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      double streak = fbmTiled(x / 64.0, y / 2.0, 4, 4, 71);
      double swirl = fbmTiled(x / 32.0, y / 32.0, 8, 3, 72);
      Vec3 col = mix(rgb(40, 20, 150), rgb(130, 90, 255), streak * 0.7 + swirl * 0.3);
      // Light bands across the plate give it a polished look.
      col = col * (0.8 + 0.35 * std::pow(0.5 + 0.5 * std::sin(2 * kPi * (y / 256.0 * 2 + x / 256.0)), 3));
      int ly = y % 64;
      if (ly == 0) col = rgb(20, 20, 40);
      if (ly == 1) col = col * 1.4;
      c.at(x, y) = col;
    }
  glass(c, 2, 3, 139, 50);
  frame(c, 2, 3, 139, 50, 8, rgb(255, 220, 150), rgb(120, 70, 40));
  // A row of indicator lights under the screen.
  for (int i = 0; i < 6; ++i)
    for (int y = 62; y < 70; ++y)
      for (int x = 10 + i * 20; x < 18 + i * 20; ++x) {
        double d = std::hypot(x - (13.5 + i * 20), y - 65.5) / 4.0;
        Vec3 lamp = i % 3 == 0 ? rgb(255, 170, 60) : rgb(90, 200, 255);
        c.at(x, y) = mix(c.at(x, y) * 0.4, lamp, clamp01(1.2 - d));
      }
  backPanel(c);
  return c;
}

}  // namespace

Canvas makeTexture(int k) {
  switch (k) {
    case 0: return hullWithMirror();
    case 1: return veins();
    case 2: return marble();
    case 3: return circuitMonitor();
    case 4: return scales();
    default: return brushedScreen();
  }
}

}  // namespace art
