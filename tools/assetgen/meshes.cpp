// The meshes of the twelve object slots and the key frames that animate them.
// Sizes are designed in show units (after start-up's scaling and the tables' scale passes) and
// converted back to file units here, so every object comes out at the size it is drawn at.
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "art/art.h"
#include "engine3d/slotrecipe.h"
#include "geometry.h"
#include "shapes.h"

namespace {

// A number start-up applies to a slot, from its recipe: the n-th step of this kind on the slot.
const SlotStep& startupStep(SlotOp op, int slot, int n = 0) {
  const SlotStep& s = findSlotStep(op, slot, n);
  if (s.op != op) throw std::runtime_error("the start-up recipe has no such step for slot " + std::to_string(slot));
  return s;
}
int loadScale(int slot, int n = 0) { return startupStep(SLOT_SCALE_ALL, slot, n).value; }

// Start-up's integer scale: s * v >> 8 with the file's rounded coordinate.
double scaleInt(double v, int s) { return std::floor(double(s) * v / 256.0); }
// A file coordinate whose scale by s gives exactly the integer f.
double unscaleInt(double f, int s) { return std::ceil(std::nearbyint(f) * 256.0 / s); }

// The file positions of a mesh, as start-up loads them.
std::vector<GenVertex> loaded(const Mesh& m) {
  std::vector<GenVertex> out = m.vertices;
  for (GenVertex& v : out) {
    v.x = fileCoord(v.x);
    v.y = fileCoord(v.y);
    v.z = fileCoord(v.z);
  }
  return out;
}

std::vector<GenVertex> scaled(std::vector<GenVertex> vs, int s) {
  for (GenVertex& v : vs) {
    v.x = scaleInt(v.x, s);
    v.y = scaleInt(v.y, s);
    v.z = scaleInt(v.z, s);
  }
  return vs;
}

std::vector<GenVertex> positions(const std::vector<Vec>& ps) {
  std::vector<GenVertex> out;
  for (Vec p : ps) out.push_back({p.x, p.y, p.z, 0});
  return out;
}

std::vector<Vec> vecs(const std::vector<GenVertex>& vs) {
  std::vector<Vec> out;
  for (const GenVertex& v : vs) out.push_back(position(v));
  return out;
}

void scaleMesh(Mesh& m, double s) {
  transformMesh(m, [s](Vec p) { return p * s; });
}

void setGroup(Mesh& m, int group) {
  for (GenVertex& v : m.vertices) v.group = group;
}

void require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// Sphere-like lathe: `levels` rings between the poles, radius r(theta, phi) (theta from the bottom
// pole 0..pi, phi around 0..2pi); ring vertices in lathe order.
std::vector<Vec> blobPositions(int levels, int segments, const std::function<Vec(double, double)>& at) {
  std::vector<Vec> out;
  out.push_back(at(0, 0));
  for (int k = 1; k <= levels; ++k)
    for (int j = 0; j < segments; ++j) out.push_back(at(PI * k / (levels + 1), 2 * PI * j / segments));
  out.push_back(at(PI, 0));
  return out;
}

Vec spherical(double r, double theta, double phi) {
  return {r * std::sin(theta) * std::cos(phi), -r * std::cos(theta), r * std::sin(theta) * std::sin(phi)};
}

Mesh blobMesh(int levels, int segments, const std::function<Vec(double, double)>& at, int material) {
  std::vector<std::array<double, 2>> profile(size_t(levels + 2), {1.0, 0.0});
  Mesh m = lathe(profile, segments, material);
  std::vector<Vec> ps = blobPositions(levels, segments, at);
  for (size_t i = 0; i < ps.size(); ++i) m.vertices[i] = {ps[i].x, ps[i].y, ps[i].z, 0};
  if (signedVolume(m) < 0)
    for (GenFace& f : m.faces) {
      std::swap(f.b, f.c);
      std::swap(f.u[1], f.u[2]);
      std::swap(f.v[1], f.v[2]);
    }
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 0: a trefoil knot tube (113 rings x 7 sides = 791 vertices), textured; the part-2 table
// makes it breathe. Drawn at its load scale (the start-up recipe's) on the loading screen, from
// the table in part 2.

Vec trefoil(double t, double major, double minor) {
  double a = 2 * PI * t;
  double r = major + minor * std::cos(3 * a);
  return {r * std::cos(2 * a), r * std::sin(2 * a), -minor * std::sin(3 * a)};
}

struct Knot {
  Mesh mesh;
  std::vector<Vec> key2;  // show units
};

Knot knotSlot0() {
  const double unit = 250;  // show units per knot unit
  auto shape = [&](double major, double minor, double tubeR, double bulge) {
    return tube([=](double t) { return trefoil(t, major * unit, minor * unit); }, 113, 7,
                [=](int i, int) { return tubeR * unit * (1 + bulge * std::sin(2 * PI * 3 * i / 113.0)); }, 0);
  };
  Knot k;
  k.mesh = shape(2.0, 1.0, 0.42, 0.0);
  Mesh second = shape(2.15, 0.85, 0.42, 0.45);
  for (GenVertex v : second.vertices) k.key2.push_back(position(v));
  scaleMesh(k.mesh, 256.0 / loadScale(0));  // file units, which start-up's load scale makes these
  return k;
}

// ---------------------------------------------------------------------------------------------
// Slot 1: a chrome blob of 1,026 vertices (32 rings x 32 + poles) morphing through four shapes.

double blobRadius1(int key, double th, double ph) {
  switch (key) {
    case 0: return 1 + 0.07 * std::sin(4 * ph) * std::sin(3 * th);
    case 1: return 1 + 0.28 * std::cos(3 * ph) * std::pow(std::sin(th), 3);
    case 2: return 0.9 + 0.22 * std::cos(2 * th) * std::cos(2 * th);
    default: return 1 + 0.16 * std::sin(6 * th) * std::cos(5 * ph);
  }
}

// ---------------------------------------------------------------------------------------------
// Slot 2: a chrome geodesic core (42 vertices, group 1) and one spindle (116 vertices, group 0) at z ~ 1,055
// that start-up duplicates; the part-7 table twists and pulses the spindle's 114 ring vertices,
// its two tips (the last two vertices) stay.

const int SPINDLE_LEVELS = 6, SPINDLE_SEGMENTS = 19;
const double SPINDLE_CENTRE = 1055, SPINDLE_HALF = 380, SPINDLE_RADIUS = 300;
const double spindleProfile[SPINDLE_LEVELS] = {0.45, 0.95, 1.0, 0.55, 0.8, 0.4};

std::vector<Vec> spindleRing(int key) {
  std::vector<Vec> out;
  double twist = 0.5 * std::sin(PI * key / 2);             // radians, changes along the axis
  double pulse = 1 + 0.18 * std::sin(PI * key / 2 + 0.8);  // radial breathing
  for (int k = 0; k < SPINDLE_LEVELS; ++k) {
    double z = -SPINDLE_HALF + 2 * SPINDLE_HALF * (k + 1) / (SPINDLE_LEVELS + 1);
    double r = SPINDLE_RADIUS * spindleProfile[k] * (k % 2 ? pulse : 2 - pulse);
    double turn = twist * (k - 2.5) / 2.5 + PI * key / 2 / SPINDLE_SEGMENTS;
    for (int j = 0; j < SPINDLE_SEGMENTS; ++j) {
      double a = 2 * PI * j / SPINDLE_SEGMENTS + turn;
      out.push_back({r * std::cos(a), r * std::sin(a), SPINDLE_CENTRE + z});
    }
  }
  return out;
}

Mesh spindle() {
  // Lathe topology: pole, rings, pole; then the poles moved to the end.
  std::vector<Vec> centres;
  std::vector<double> radii;
  for (int k = 0; k < SPINDLE_LEVELS + 2; ++k) {
    centres.push_back({0, 0, -SPINDLE_HALF + 2 * SPINDLE_HALF * k / (SPINDLE_LEVELS + 1)});
    radii.push_back(k == 0 || k == SPINDLE_LEVELS + 1 ? 0 : SPINDLE_RADIUS * spindleProfile[k - 1]);
  }
  Mesh m = sweep(centres, radii, SPINDLE_SEGMENTS, {1, 0, 0}, 0);
  std::vector<Vec> ring = spindleRing(0);
  for (size_t i = 0; i < ring.size(); ++i) {
    m.vertices[1 + i].x = ring[i].x;
    m.vertices[1 + i].y = ring[i].y;
    m.vertices[1 + i].z = ring[i].z;
  }
  m.vertices.front().z += SPINDLE_CENTRE;
  m.vertices.back().z += SPINDLE_CENTRE;
  // Textured, with chrome bands.
  for (size_t f = 0; f < m.faces.size(); ++f) m.faces[f].material = (f / 2) % 3 == 0 ? 0 : 1;
  std::vector<int> order;
  for (int i = 1; i < int(m.vertices.size()) - 1; ++i) order.push_back(i);
  order.push_back(0);
  order.push_back(int(m.vertices.size()) - 1);
  return reorder(m, order);
}

// An icosahedron with every edge halved, pushed out onto a sphere: 42 vertices, 80 faces.
Mesh geodesicSphere(double radius, int material) {
  const double t = (1 + std::sqrt(5.0)) / 2;
  const Vec corners[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  const int tris[20][3] = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                           {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                           {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  Mesh m;
  for (Vec c : corners) {
    Vec p = normalized(c) * radius;
    m.addVertex(p.x, p.y, p.z);
  }
  std::map<std::pair<int, int>, int> mids;
  auto mid = [&](int a, int b) {
    auto key = std::minmax(a, b);
    auto it = mids.find(key);
    if (it != mids.end()) return it->second;
    Vec p = normalized(position(m.vertices[size_t(a)]) + position(m.vertices[size_t(b)])) * radius;
    int i = m.addVertex(p.x, p.y, p.z);
    mids[key] = i;
    return i;
  };
  for (const auto& tri : tris) {
    int a = tri[0], b = tri[1], c = tri[2];
    int ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    m.addTri(a, ab, ca, material);
    m.addTri(b, bc, ab, material);
    m.addTri(c, ca, bc, material);
    m.addTri(ab, bc, ca, material);
  }
  orientConvex(m, {0, 0, 0});
  return m;
}

Mesh slot2() {
  const double coreScale = startupStep(SLOT_SCALE_GROUP, 2).value / 256.0;
  Mesh core = geodesicSphere(400, 0);
  scaleMesh(core, 1 / coreScale);
  setGroup(core, 1);
  Mesh piece = spindle();
  const double lift = startupStep(SLOT_TRANSLATE_GROUP, 2).move.z;  // start-up then moves group 0 along z
  transformMesh(piece, [lift](Vec p) { return p - Vec{0, 0, lift}; });
  Mesh m = core;
  m.append(piece);
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 3: a diamond lattice on a cylinder, 15 strands x 42 rows, for part 5's endless rise: rows
// lie exactly 130 apart after the recipe's load scale, so a drop of 1,040 is eight rows. Its only
// face is the degenerate (-1, -1, -1).

const int LATTICE_STRANDS = 15, LATTICE_ROWS = 42;

Mesh slot3() {
  Mesh m;
  for (int i = 0; i < LATTICE_ROWS; ++i)
    for (int j = 0; j < LATTICE_STRANDS; ++j) {
      double a = 2 * PI * (j + 0.5 * i) / LATTICE_STRANDS;
      double y = -3220 + 130 * i - startupStep(SLOT_TRANSLATE_GROUP, 3).move.y;  // start-up then moves it down
      double r = 700;
      const int scale = loadScale(3);
      m.addVertex(unscaleInt(r * std::cos(a), scale), unscaleInt(y, scale), unscaleInt(r * std::sin(a), scale));
    }
  m.addTri(-1, -1, -1, 0);
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 4: a squid. Vertex runs fixed by its tables: body 1..331 (mantle, head, arms, eyes),
// fins 59..93 (table A), long tentacles 285..304 and 305..324 (tables B and C).

struct Squid {
  Mesh mesh;
  std::vector<std::vector<Vec>> body;                        // 4 keys, 331 vertices each (show units)
  std::vector<std::vector<Vec>> fins, tentacleB, tentacleC;  // 2 keys each
};

const double squidMantle[11][2] = {{150, 20},  {175, 90},  {160, 170}, {190, 260}, {225, 360}, {240, 460},
                                   {225, 560}, {190, 650}, {140, 730}, {85, 800},  {35, 850}};

Mesh squidBodyLathe(double breathe) {
  std::vector<std::array<double, 2>> profile = {{0, -40}};
  for (int k = 0; k < 11; ++k) {
    double r = squidMantle[k][0] * (k >= 3 ? breathe : 1.0);
    profile.push_back({r, squidMantle[k][1]});
  }
  profile.push_back({0, 880});
  return lathe(profile, 12, 0, 255, 255);
}

// One arm: root pole, three rings of three, tip. `curl` bends it inward (radians).
Mesh squidArm(int arm, double curl) {
  double a = 2 * PI * (arm + 0.5) / 8;
  Vec out{std::cos(a), 0, std::sin(a)};
  std::vector<Vec> c;
  double bend = 0;
  Vec p{out.x * 95, -10, out.z * 95};
  c.push_back(p + Vec{0, 40, 0});
  const double step[4] = {150, 150, 140, 120};
  for (int k = 0; k < 4; ++k) {
    bend += 0.35 + curl;
    Vec dir = out * std::sin(bend * 0.6) + Vec{0, -1, 0} * std::cos(bend * 0.6);
    p = p + dir * step[k];
    c.push_back(p);
  }
  std::vector<double> radii = {0, 48, 36, 22, 0};
  return sweep(c, radii, 3, out, 0, 1, 60, 255);
}

Mesh squidEye(int side) {
  Mesh e = lathe({{0, -55}, {42, -30}, {55, 0}, {42, 30}, {0, 55}}, 5, 3, 60, 60);
  transformMesh(e, [side](Vec p) { return rotateZ(p, PI / 2) + Vec{side * 168.0, 70, 60}; });
  return e;
}

Mesh squidFin(double lift) {
  std::vector<Vec> c;
  for (int k = 0; k < 5; ++k) {
    double x = -420 + 210 * k;
    c.push_back({x, 640 + lift * (x / 420) * (x / 420), -20});
  }
  return sweep(c, {0, 130, 200, 130, 0}, 11, {0, 0, 1}, 0, 0.32, 255, 120);
}

Mesh squidTentacle(int side, double swing) {
  std::vector<Vec> c;
  Vec p{side * 70.0, -20, 70};
  c.push_back(p + Vec{0, 30, 0});
  for (int k = 0; k < 7; ++k) {
    double t = (k + 1) / 7.0;
    p = {side * (70 + 90 * t + 60 * swing * t * t), -20 - 640 * t + 60 * swing * t * t, 70 + 160 * swing * t * t};
    c.push_back(p);
  }
  // Six rings and two poles: root, four thin rings, the club, tip.
  std::vector<Vec> centres = {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
  return sweep(centres, {0, 30, 24, 19, 16, 34, 28, 0}, 3, {1, 0, 0}, 0, 1, 40, 255);
}

Squid slot4() {
  // The body list (256 vertices): mantle lathe, eight arms, two eyes.
  auto bodyList = [](double breathe, double curl, double wave) {
    Mesh b = squidBodyLathe(breathe);
    for (int arm = 0; arm < 8; ++arm) b.append(squidArm(arm, curl + wave * std::sin(PI * arm / 2)));
    b.append(squidEye(1));
    b.append(squidEye(-1));
    return b;
  };
  Mesh body = bodyList(1.0, 0.0, 0.0);
  require(body.vertices.size() == 256, "squid body must have 256 vertices");
  Mesh fins = squidFin(0);
  Mesh tb = squidTentacle(1, 0), tc = squidTentacle(-1, 0);
  require(fins.vertices.size() == 35 && tb.vertices.size() == 20, "squid parts of the wrong size");

  // Assemble in table order: body 0..57, fins, body 58..248, tentacle B, tentacle C, body 249..255.
  Mesh all = body;
  all.append(fins);
  all.append(tb);
  all.append(tc);
  std::vector<int> order;
  for (int i = 0; i < 58; ++i) order.push_back(i);
  for (int i = 0; i < 35; ++i) order.push_back(256 + i);
  for (int i = 58; i < 249; ++i) order.push_back(i);
  for (int i = 0; i < 40; ++i) order.push_back(291 + i);
  for (int i = 249; i < 256; ++i) order.push_back(i);

  Squid s;
  s.mesh = reorder(all, order);

  auto bodyKey = [&](double breathe, double curl, double wave) {
    Mesh b = bodyList(breathe, curl, wave);
    Mesh a = b;
    a.append(fins);
    a.append(tb);
    a.append(tc);
    return vecs(reorder(a, order).vertices);
  };
  s.body = {bodyKey(1.0, 0.0, 0.0), bodyKey(0.86, 0.12, 0.1), bodyKey(0.8, 0.22, -0.1), bodyKey(0.93, 0.08, 0.15)};
  s.fins = {vecs(fins.vertices), vecs(squidFin(150).vertices)};
  s.tentacleB = {vecs(tb.vertices), vecs(squidTentacle(1, 1).vertices)};
  s.tentacleC = {vecs(squidTentacle(-1, 1).vertices), vecs(tc.vertices)};
  return s;
}

// ---------------------------------------------------------------------------------------------
// Slot 5: a chamfered cube whose six faces show the live screen copy of texture 3
// (texels 160..255 x 3..78); bevels wear the rest of the texture.

Mesh slot5() {
  const double half = 560, inset = 470;
  const int n = 4;  // quads per face side
  struct FaceAxes {
    Vec normal, up;
  };
  const FaceAxes axes[6] = {{{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                            {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}}};
  Mesh m;
  int base[6];
  for (int f = 0; f < 6; ++f) {
    Vec nrm = axes[f].normal, up = axes[f].up, right = cross(nrm, up);  // right as seen on screen
    base[f] = int(m.vertices.size());
    for (int r = 0; r <= n; ++r)
      for (int c = 0; c <= n; ++c) {
        Vec p = nrm * half + right * (inset * (2.0 * c / n - 1)) + up * (inset * (1 - 2.0 * r / n));
        m.addVertex(p.x, p.y, p.z);
      }
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        int a = base[f] + r * (n + 1) + c;
        int quad[4] = {a, a + 1, a + n + 2, a + n + 1};
        double us[4] = {162 + 91.0 * c / n, 162 + 91.0 * (c + 1) / n, 162 + 91.0 * (c + 1) / n, 162 + 91.0 * c / n};
        double vs[4] = {5 + 71.0 * r / n, 5 + 71.0 * r / n, 5 + 71.0 * (r + 1) / n, 5 + 71.0 * (r + 1) / n};
        for (int t = 0; t < 2; ++t) {
          int i0 = 0, i1 = t == 0 ? 1 : 2, i2 = t == 0 ? 2 : 3;
          GenFace& face = m.addTri(quad[i0], quad[i1], quad[i2], 0);
          double u[3] = {us[i0], us[i1], us[i2]}, v[3] = {vs[i0], vs[i1], vs[i2]};
          setFaceUV(face, u, v);
        }
      }
  }
  // Bevels: stitch the border rows of every two faces that meet at an edge, then the corners.
  auto near = [&](int i, Vec dir) { return dot(position(m.vertices[size_t(i)]), dir) > inset - 1; };
  for (int f = 0; f < 6; ++f)
    for (int g = f + 1; g < 6; ++g) {
      Vec nf = axes[f].normal, ng = axes[g].normal;
      if (std::abs(dot(nf, ng)) > 0.5) continue;
      Vec along = cross(nf, ng);
      std::vector<int> rf, rg;
      for (int i = base[f]; i < base[f] + (n + 1) * (n + 1); ++i)
        if (near(i, ng)) rf.push_back(i);
      for (int i = base[g]; i < base[g] + (n + 1) * (n + 1); ++i)
        if (near(i, nf)) rg.push_back(i);
      auto byAlong = [&](int a, int b) {
        return dot(position(m.vertices[size_t(a)]), along) < dot(position(m.vertices[size_t(b)]), along);
      };
      std::sort(rf.begin(), rf.end(), byAlong);
      std::sort(rg.begin(), rg.end(), byAlong);
      for (int k = 0; k < n; ++k) {
        double u0 = 20 + 120.0 * k / n, u1 = 20 + 120.0 * (k + 1) / n;
        GenFace& f1 = m.addTri(rf[size_t(k)], rf[size_t(k) + 1], rg[size_t(k) + 1], 0);
        double ua[3] = {u0, u1, u1}, va[3] = {150, 150, 180};
        setFaceUV(f1, ua, va);
        GenFace& f2 = m.addTri(rf[size_t(k)], rg[size_t(k) + 1], rg[size_t(k)], 0);
        double ub[3] = {u0, u1, u0}, vb[3] = {150, 180, 180};
        setFaceUV(f2, ub, vb);
      }
    }
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sz = -1; sz <= 1; sz += 2) {
        int c[3], k = 0;
        for (int i = 0; i < int(m.vertices.size()); ++i) {
          Vec p = position(m.vertices[size_t(i)]);
          // The face-grid corner that lies over this cube corner.
          if (std::abs(std::abs(p.x) + std::abs(p.y) + std::abs(p.z) - (half + 2 * inset)) < 1 && p.x * sx > 0 &&
              p.y * sy > 0 && p.z * sz > 0)
            c[k++] = i;
        }
        require(k == 3, "chamfer corner not found");
        GenFace& f = m.addTri(c[0], c[1], c[2], 0);
        double u[3] = {40, 60, 50}, v[3] = {200, 200, 220};
        setFaceUV(f, u, v);
      }
  orientConvex(m, {0, 0, 0});
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 6: a display (1,180 faces: a screen framed in lit amber, a panelled back and a bulging rim),
// four keyed lettering plates (group 2) and a ring around both (group 1).

// Show units of each mesh after start-up's recipe for the slot: the first mesh is moved, scaled
// at load, moved again and scaled with the rest; the second scaled as its group and with the
// rest; the third scaled as its group, moved and scaled with the rest.
const double S6_LOAD = loadScale(6, 0) / 256.0, S6_ALL = loadScale(6, 1) / 256.0;
const double S6_FIRST = S6_LOAD * S6_ALL, S6_SECOND = S6_ALL * (startupStep(SLOT_SCALE_GROUP, 6, 1).value / 256.0),
             S6_THIRD = startupStep(SLOT_SCALE_GROUP, 6, 0).value / 256.0 * S6_ALL;

Vec displayToFile(Vec show) {
  const double drop = startupStep(SLOT_TRANSLATE_GROUP, 6, 0).move.y, lift = startupStep(SLOT_TRANSLATE_ALL, 6).move.y;
  return {show.x / S6_FIRST, (show.y / S6_ALL - drop) / S6_LOAD - lift, show.z / S6_FIRST};
}

Mesh displayMesh() {
  const int nx = 21, ny = 11;
  const double w = 650, h = 340, depth = 90, bulge = 120;
  Mesh m;
  auto gridPoint = [&](int c, int r, double z) {
    return Vec{w * (1 - 2.0 * c / nx), h * (1 - 2.0 * r / ny), z};  // c runs left to right on screen (-x)
  };
  int front = 0;
  for (int r = 0; r <= ny; ++r)
    for (int c = 0; c <= nx; ++c) {
      Vec p = gridPoint(c, r, depth);
      m.addVertex(p.x, p.y, p.z);
    }
  int back = int(m.vertices.size());
  for (int r = 0; r <= ny; ++r)
    for (int c = 0; c <= nx; ++c) {
      Vec p = gridPoint(c, r, -depth);
      m.addVertex(p.x, p.y, p.z);
    }
  // The border of a grid, going round: top row, right column, bottom row back, left column up.
  std::vector<std::pair<int, int>> border;
  for (int c = 0; c < nx; ++c) border.push_back({c, 0});
  for (int r = 0; r < ny; ++r) border.push_back({nx, r});
  for (int c = nx; c > 0; --c) border.push_back({c, ny});
  for (int r = ny; r > 0; --r) border.push_back({0, r});
  int rim = int(m.vertices.size());
  for (auto [c, r] : border) {
    Vec p = gridPoint(c, r, 0);
    Vec out = normalized(Vec{p.x / w, p.y / h, 0});
    Vec q = p + out * bulge;
    m.addVertex(q.x, q.y, 0);
  }
  auto at = [&](int grid, int c, int r) { return grid + r * (nx + 1) + c; };
  for (int r = 0; r < ny; ++r)
    for (int c = 0; c < nx; ++c) {
      bool frame = r == 0 || c == 0 || r == ny - 1 || c == nx - 1;
      int q[4] = {at(front, c, r), at(front, c + 1, r), at(front, c + 1, r + 1), at(front, c, r + 1)};
      double us[4], vs[4];
      for (int k = 0; k < 4; ++k) {
        int cc = c + (k == 1 || k == 2), rr = r + (k >= 2);
        us[k] = 4 + 133.0 * (cc - 1) / (nx - 2);
        vs[k] = 5 + 43.0 * (rr - 1) / (ny - 2);
      }
      for (int t = 0; t < 2; ++t) {
        int i1 = t == 0 ? 1 : 2, i2 = t == 0 ? 2 : 3;
        GenFace& f = m.addTri(q[0], q[i1], q[i2], frame ? 2 : 0);
        double u[3] = {us[0], us[i1], us[i2]}, v[3] = {vs[0], vs[i1], vs[i2]};
        setFaceUV(f, u, v);
      }
      // The back wears the panel painted for it on texture 5 (material 0, like the screen).
      int b[4] = {at(back, c, r), at(back, c, r + 1), at(back, c + 1, r + 1), at(back, c + 1, r)};
      double bu[4], bv[4];
      for (int k = 0; k < 4; ++k) {
        int cc = c + (k == 2 || k == 3), rr = r + (k == 1 || k == 2);
        bu[k] = art::kDisplayBack.x0 + 0.5 + (art::kDisplayBack.x1 - art::kDisplayBack.x0 - 1.0) * cc / nx;
        bv[k] = art::kDisplayBack.y0 + 0.5 + (art::kDisplayBack.y1 - art::kDisplayBack.y0 - 1.0) * rr / ny;
      }
      for (int t = 0; t < 2; ++t) {
        int i1 = t == 0 ? 1 : 2, i2 = t == 0 ? 2 : 3;
        GenFace& f = m.addTri(b[0], b[i1], b[i2], 0);
        double u[3] = {bu[0], bu[i1], bu[i2]}, v[3] = {bv[0], bv[i1], bv[i2]};
        setFaceUV(f, u, v);
      }
    }
  int ring = int(border.size());
  for (int k = 0; k < ring; ++k) {
    auto [c0, r0] = border[size_t(k)];
    auto [c1, r1] = border[size_t((k + 1) % ring)];
    m.addQuad(at(front, c0, r0), rim + k, rim + (k + 1) % ring, at(front, c1, r1), 1);
    m.addQuad(rim + k, at(back, c0, r0), at(back, c1, r1), rim + (k + 1) % ring, 1);
  }
  orientConvex(m, {0, 0, 0});
  transformMesh(m, displayToFile);
  return m;
}

Mesh letteringPlates() {
  const int segments = 20;
  const double width = 900, height = 120, radius = 720;
  Mesh m;
  for (int plate = 0; plate < 4; ++plate) {
    double a = PI / 2 * plate;
    int base = int(m.vertices.size());
    // Facing out of the ring: normal (sin a, 0, cos a); left to right on screen runs along -right.
    Vec nrm{std::sin(a), 0, std::cos(a)}, up{0, 1, 0}, right = cross(nrm, up);
    for (int r = 0; r <= 1; ++r)
      for (int c = 0; c <= segments; ++c) {
        Vec p = nrm * radius + right * (width * (double(c) / segments - 0.5)) + up * (height * (0.5 - r)) +
                Vec{0, (plate - 1.5) * 150, 0};
        m.addVertex(p.x, p.y, p.z);
      }
    double v0 = 6 + 18 * plate, v1 = v0 + 16;
    for (int c = 0; c < segments; ++c) {
      int tl = base + c, tr = base + c + 1, bl = base + segments + 1 + c, br = bl + 1;
      double ul = 1 + 127.0 * c / segments, ur = 1 + 127.0 * (c + 1) / segments;
      // Front, reading left to right; back, mirrored so it also reads from behind.
      GenFace& f1 = m.addTri(tl, tr, br, 5);
      double u1[3] = {ul, ur, ur}, w1[3] = {v0, v0, v1};
      setFaceUV(f1, u1, w1);
      GenFace& f2 = m.addTri(tl, br, bl, 5);
      double u2[3] = {ul, ur, ul}, w2[3] = {v0, v1, v1};
      setFaceUV(f2, u2, w2);
      double bu0 = 129 - ul, bu1 = 129 - ur;
      GenFace& f3 = m.addTri(tl, br, tr, 5);
      double u3[3] = {bu0, bu1, bu1}, w3[3] = {v0, v1, v0};
      setFaceUV(f3, u3, w3);
      GenFace& f4 = m.addTri(tl, bl, br, 5);
      double u4[3] = {bu0, bu0, bu1}, w4[3] = {v0, v1, v1};
      setFaceUV(f4, u4, w4);
    }
  }
  scaleMesh(m, 1 / S6_SECOND);
  return m;
}

Mesh displayRing() {
  Mesh m = torus(1000, 42, 48, 6, 2);
  for (size_t f = 0; f < m.faces.size(); ++f) m.faces[f].material = (f / 12) % 4 == 0 ? 3 : 2;
  transformMesh(m, [](Vec p) { return rotateX(p, 0.35); });
  transformMesh(m, [](Vec p) { return Vec{p.x, p.y - 117, p.z} * (1 / S6_THIRD); });
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 7: a 33 x 33 height field of points (no faces), about 91 units apart after start-up.

const int FIELD = 33;

double fieldHeight(int i, int j) {
  double x = (i - 16) / 16.0, z = (j - 16) / 16.0;
  double r = std::sqrt(x * x + z * z);
  return 26 * std::cos(7 * r) * std::exp(-1.6 * r) + 9 * std::sin(3 * x + 1) * std::cos(2.5 * z);
}

Mesh slot7() {
  Mesh m;
  for (int i = 0; i < FIELD; ++i)
    for (int j = 0; j < FIELD; ++j) m.addVertex(12.0 * (i - 16), std::nearbyint(fieldHeight(i, j)), 12.0 * (j - 16));
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 8: a chrome ring with a rounded triangular cross-section that turns a third of a turn
// round the loop; drawn at the start-up recipe's load scale.

Mesh slot8() {
  const double scale = loadScale(8) / 256.0;
  const int rings = 64, sides = 16;
  Mesh m = tube(
      [](double t) {
        return Vec{620 * std::cos(2 * PI * t), 0, 620 * std::sin(2 * PI * t)};
      },
      rings, sides,
      [&](int i, int j) { return 230 * (1 + 0.28 * std::cos(3 * 2 * PI * j / sides - 2 * PI * i / rings)); }, 0);
  transformMesh(m, [scale](Vec p) { return rotateX(p, 0.5) * (1 / scale); });
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 9: the closing emblem, a sun: a core, a ring and twelve rays, flat lit; drawn at the
// start-up recipe's load scale.

Mesh slot9() {
  const double scale = loadScale(9) / 256.0;
  Mesh m = lathe({{0, -300}, {150, -260}, {260, -150}, {300, 0}, {260, 150}, {150, 260}, {0, 300}}, 12, 0);
  transformMesh(m, [](Vec p) { return rotateX(p, PI / 2); });
  Mesh ring = torus(520, 55, 40, 8, 0);
  transformMesh(ring, [](Vec p) { return rotateX(p, PI / 2); });
  m.append(ring);
  for (int k = 0; k < 12; ++k) {
    double a = 2 * PI * k / 12;
    double len = k % 2 ? 860 : 980;
    Vec dir{std::cos(a), std::sin(a), 0};
    std::vector<Vec> c = {dir * 600, dir * 700, dir * (700 + (len - 700) * 0.45), dir * len};
    Mesh ray = sweep(c, {0, 95, 55, 0}, 4, {0, 0, 1}, 0, 0.7);
    m.append(ray);
  }
  scaleMesh(m, 1 / scale);
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 10: a ridged chrome core (194 vertices, 2 keys) and a gyroscope cage of three lit rings,
// appended twice (at the two group scales of the start-up recipe) to turn against each other.

Vec coreAt(int key, double th, double ph) {
  double r = key == 0 ? 430 * (1 + 0.12 * std::cos(8 * ph) * std::sin(th))
                      : 430 * (1.12 + 0.2 * std::cos(8 * ph + 3 * th) * std::sin(th));
  return spherical(r, th, ph);
}

Mesh cage() {
  const double size = 980;  // before the recipe's group scales
  Mesh m;
  for (int k = 0; k < 3; ++k) {
    Mesh r = torus(size, 46, 32, 4, 1);
    for (size_t f = 0; f < r.faces.size(); ++f) r.faces[f].material = (f / 8) % 4 == 0 ? 0 : 1;
    transformMesh(r, [k](Vec p) {
      Vec q = rotateY(p, PI / 4);
      if (k == 1) q = rotateX(q, PI / 2);
      if (k == 2) q = rotateZ(q, PI / 2);
      return q;
    });
    m.append(r);
  }
  return m;
}

// ---------------------------------------------------------------------------------------------
// Slot 11: 1,202 vertices (30 rings x 40 + poles, 2,400 faces) morphing through three shapes
// that each read at a glance: a five-pointed star, a cut diamond and a twisted column.

Vec morphAt(int key, double th, double ph) {
  const double R = 700;
  switch (key) {
    case 0: {  // five sharp points round a puffed, flattened centre
      double point = std::pow(0.5 + 0.5 * std::cos(5 * ph), 4);
      double r = R * (0.62 + 0.7 * point * std::pow(std::sin(th), 3));
      Vec p = spherical(r, th, ph);
      return {p.x, p.y * 0.7, p.z};
    }
    case 1: {  // a double cone, cut in eight facets round its girdle
      double facet = std::cos(PI / 8) / std::cos(std::fmod(ph + PI / 8 + 4 * PI, PI / 4) - PI / 8);
      double r = R * 1.05 / (std::abs(std::cos(th)) * 0.9 + std::sin(th) / facet);
      return spherical(r, th, ph);
    }
    default: {  // a tall column with four ribs twisting a half turn up its length
      double r = R * (1 + 0.3 * std::cos(4 * ph + 3 * std::cos(th)));
      Vec p = spherical(r, th, ph);
      return {p.x * 0.6, p.y * 1.4, p.z * 0.6};
    }
  }
}

}  // namespace

BankGeometry buildGeometry() {
  BankGeometry g;
  BankMeshes& m = g.meshes;

  // Slot 0.
  Knot knot = knotSlot0();
  m.slot[0] = knot.mesh;
  const AnimRecipe& part2 = animrecipe::PART2;
  g.keyTables.push_back(
      {&part2,
       {keyFrameFor(scaled(loaded(knot.mesh), loadScale(0)), part2), keyFrameFor(positions(knot.key2), part2)}});

  // Slot 1.
  {
    const double load = loadScale(1) / 256.0;
    auto at = [](int key) {
      return [key](double th, double ph) { return spherical(700 * blobRadius1(key, th, ph), th, ph); };
    };
    Mesh blob = blobMesh(32, 32, at(0), 0);
    scaleMesh(blob, 1 / load);
    m.slot[1] = blob;
    const AnimRecipe& part5 = animrecipe::PART5;
    KeyTable t{&part5, {keyFrameFor(scaled(loaded(blob), loadScale(1)), part5)}};
    for (int key = 1; key < 4; ++key) t.keys.push_back(keyFrameFor(positions(blobPositions(32, 32, at(key))), part5));
    g.keyTables.push_back(t);
  }

  // Slot 2.
  m.slot[2] = slot2();
  {
    const AnimRecipe& part7 = animrecipe::PART7;
    KeyTable t{&part7, {}};
    for (int key = 0; key < 4; ++key) t.keys.push_back(keyFrameFor(positions(spindleRing(key)), part7));
    g.keyTables.push_back(t);
  }

  // Slot 3.
  m.slot[3] = slot3();

  // Slot 4.
  {
    Squid s = slot4();
    m.slot[4] = s.mesh;
    KeyTable tb{&animrecipe::PART4_BODY, {}}, ta{&animrecipe::PART4A, {}}, tB{&animrecipe::PART4B, {}},
        tC{&animrecipe::PART4C, {}};
    for (const auto& k : s.body) tb.keys.push_back(keyFrameFor(positions(k), *tb.recipe));
    for (const auto& k : s.fins) ta.keys.push_back(keyFrameFor(positions(k), *ta.recipe));
    for (const auto& k : s.tentacleB) tB.keys.push_back(keyFrameFor(positions(k), *tB.recipe));
    for (const auto& k : s.tentacleC) tC.keys.push_back(keyFrameFor(positions(k), *tC.recipe));
    for (KeyTable* t : {&tb, &ta, &tB, &tC}) g.keyTables.push_back(*t);
  }

  // Slots 5 and 6.
  m.slot[5] = slot5();
  m.slot[6] = displayMesh();
  m.mesh6Second = letteringPlates();
  m.mesh6Third = displayRing();

  // Slot 7.
  m.slot[7] = slot7();

  // Slots 8 and 9.
  m.slot[8] = slot8();
  m.slot[9] = slot9();

  // Slot 10.
  {
    Mesh core = blobMesh(
        12, 16, [](double th, double ph) { return coreAt(0, th, ph); }, 0);
    m.slot[10] = core;
    m.mesh10Second = cage();
    const AnimRecipe& part1 = animrecipe::PART1;
    g.keyTables.push_back(
        {&part1,
         {keyFrameFor(loaded(core), part1),
          keyFrameFor(positions(blobPositions(12, 16, [](double th, double ph) { return coreAt(1, th, ph); })),
                      part1)}});
  }

  // Slot 11.
  {
    Mesh morph = blobMesh(
        30, 40, [](double th, double ph) { return morphAt(0, th, ph); }, 0);
    m.slot[11] = morph;
    const AnimRecipe& part8 = animrecipe::PART8;
    KeyTable t{&part8, {keyFrameFor(loaded(morph), part8)}};
    for (int key = 1; key < 3; ++key)
      t.keys.push_back(keyFrameFor(
          positions(blobPositions(30, 40, [key](double th, double ph) { return morphAt(key, th, ph); })), part8));
    g.keyTables.push_back(t);
  }
  return g;
}

EdgeList buildEdgeList5() {
  EdgeList e;
  auto number = [](int row, int strand) {
    return uint16_t(1 + row * LATTICE_STRANDS + (strand + LATTICE_STRANDS) % LATTICE_STRANDS);
  };
  for (int i = 0; i + 1 < LATTICE_ROWS; ++i)
    for (int j = 0; j < LATTICE_STRANDS; ++j) {
      e.push_back({number(i, j), number(i + 1, j)});
      e.push_back({number(i, j), number(i + 1, j - 1)});
    }
  return e;
}

EdgeList buildEdgeList2() {
  EdgeList e;
  auto number = [](int i, int j) { return uint16_t(1 + i * FIELD + j); };
  for (int i = 0; i < FIELD; ++i)
    for (int j = 0; j < FIELD; ++j) {
      if (j + 1 < FIELD) e.push_back({number(i, j), number(i, j + 1)});
      if (i + 1 < FIELD) e.push_back({number(i, j), number(i + 1, j)});
      if (i + 1 < FIELD && j + 1 < FIELD) e.push_back({number(i, j), number(i + 1, j + 1)});
    }
  return e;
}
