/*
 * Renders the generated geometry and artwork to PNG files so that they can be checked by eye. The
 * geometry is built once and handed to the mesh, animation-key, camera-path and show previews;
 * pictures come straight from the art functions. Meshes go through a small software rasteriser
 * that scales them to a square cell, hides covered surfaces and puts several views side by side in
 * one image. A failed write is remembered in the result while the remaining previews are still
 * attempted.
 */
#include "preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "art/art.h"
#include "geometry.h"
#include "image.h"
#include "shapes.h"
#include "showpreview.h"

#if __has_include("art/preview.h")
#include "art/preview.h"
#define ASSETGEN_HAS_ART_PREVIEW 1
#endif

namespace {

struct Mat3 {
  double m[3][3];
  Vec apply(Vec v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
};

Mat3 rotation(double rx, double ry) {
  // The columns are the turned unit axes, so apply() turns a point about y first and then about x.
  // Swapping the two would change the angled views.
  Vec ex = rotateX(rotateY({1, 0, 0}, ry), rx), ey = rotateX(rotateY({0, 1, 0}, ry), rx),
      ez = rotateX(rotateY({0, 0, 1}, ry), rx);
  return {{{ex.x, ey.x, ez.x}, {ex.y, ey.y, ez.y}, {ex.z, ey.z, ez.z}}};
}

uint32_t materialColour(int material) {
  switch (material) {
    case 0: return 0x8CA8D8;  // textured / chrome
    case 1: return 0xE8B060;
    case 2: return 0xF07830;
    case 3: return 0x60E0E0;
    case 5: return 0x80F080;
    default: return 0xC0C0C0;
  }
}

// Scales the three channels separately and clamps them so that none spills into its neighbour:
// 0xF07830 at 0.5 becomes 0x783C18.
uint32_t shade(uint32_t c, double k) {
  auto ch = [&](int s) { return uint32_t(std::clamp(double((c >> s) & 255) * k, 0.0, 255.0)) << s; };
  return ch(16) | ch(8) | ch(0);
}

// Draws the faces with a depth buffer, as the show sees them: x grows to the left and y upward
// on screen, and a face is front-facing when its corners run clockwise on screen. Back faces
// that show anyway (a hole or an inverted face) are drawn magenta.
// Textures by material, for the faces that wear one (null: drawn in the material's colour).
using Skins = std::array<const Image*, 16>;

// Draws into the square cell whose top left corner is (ox, oy). The depth buffer lasts for one
// call, so faces that should hide each other have to be passed together.
void drawMesh(Image& img, int ox, int oy, int cell, const std::vector<Vec>& pos, const std::vector<GenFace>& faces,
              const Mat3& rot, double scale, const Skins& skins = {}) {
  std::vector<double> depth(size_t(cell) * size_t(cell), -std::numeric_limits<double>::infinity());
  std::vector<Vec> p;
  for (Vec v : pos) {
    Vec r = rot.apply(v);
    // Both screen axes are mirrored around the cell's centre. The turned z is kept for the depth
    // test, where larger means nearer.
    p.push_back({cell / 2.0 - r.x * scale, cell / 2.0 - r.y * scale, r.z});
  }
  for (const GenFace& f : faces) {
    // A negative corner refers to no vertex and could not be used as an index.
    if (f.a < 0 || f.b < 0 || f.c < 0) continue;
    Vec a = p[size_t(f.a)], b = p[size_t(f.b)], c = p[size_t(f.c)];
    // Twice the signed area. Image rows count downwards, so a positive value means clockwise on
    // screen. Zero, a face seen edge-on, is skipped because the weights below divide by it.
    double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (area == 0) continue;
    bool front = area > 0;
    Vec n = normalized(cross(rot.apply(pos[size_t(f.b)]) - rot.apply(pos[size_t(f.a)]),
                             rot.apply(pos[size_t(f.c)]) - rot.apply(pos[size_t(f.a)])));
    // The light comes from the viewer: a face seen head-on keeps its full colour, and one turned
    // nearly sideways drops to a quarter.
    uint32_t colour = front ? shade(materialColour(f.material), 0.25 + 0.75 * std::abs(n.z)) : 0xFF00FF;
    // A back face at the same depth as a front face (a double-sided sheet) stays hidden.
    double bias = front ? 0 : -1;
    uint32_t edge = shade(colour, 0.35);
    // The bounding box is cut to the cell, which keeps the depth index in range and the drawing
    // out of the neighbouring views.
    int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x})))),
        x1 = std::min(cell - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y})))),
        y1 = std::min(cell - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
    // Lengths of the sides opposite a, b and c, needed to turn the corner weights into distances
    // in pixels.
    double la = std::hypot(c.x - b.x, c.y - b.y), lb = std::hypot(a.x - c.x, a.y - c.y),
           lc = std::hypot(b.x - a.x, b.y - a.y);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        double px = x + 0.5, py = y + 0.5;
        // The weights are taken at the pixel's centre. Dividing by the signed area makes them
        // positive inside the face for either winding, so back faces are filled too.
        double wa = ((c.x - b.x) * (py - b.y) - (px - b.x) * (c.y - b.y)) / area;
        double wb = ((a.x - c.x) * (py - c.y) - (px - c.x) * (a.y - c.y)) / area;
        double wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        double z = wa * a.z + wb * b.z + wc * c.z + bias;
        double& d = depth[size_t(y) * size_t(cell) + size_t(x)];
        // At equal depth the face drawn first stays.
        if (z <= d) continue;
        d = z;
        // A weight times twice the area, divided by the opposite side, is the distance to that
        // side. With a doubled area of 100, weight 0.1 and side 10 it is 1 pixel. Pixels closer
        // than 0.8 form the dark outline of untextured faces.
        double edgeDistance = std::min({wa * std::abs(area) / la, wb * std::abs(area) / lb, wc * std::abs(area) / lc});
        uint32_t c = colour;
        const Image* skin = f.material >= 0 && f.material < 16 ? skins[size_t(f.material)] : nullptr;
        // Back faces stay magenta even where the material has a texture, so holes remain visible.
        if (front && skin) {
          // The corner coordinates are rounded before they are interpolated, and the mask wraps
          // the result, so 256 reads column 0. The lookup needs a texture 256 pixels wide and 256
          // high with three bytes a pixel.
          int u = int(wa * std::lround(f.u[0]) + wb * std::lround(f.u[1]) + wc * std::lround(f.u[2])) & 255;
          int v = int(wa * std::lround(f.v[0]) + wb * std::lround(f.v[1]) + wc * std::lround(f.v[2])) & 255;
          size_t t = (size_t(v) * 256 + size_t(u)) * 3;
          c = uint32_t(skin->rgb[t]) << 16 | uint32_t(skin->rgb[t + 1]) << 8 | skin->rgb[t + 2];
        }
        img.set(ox + x, oy + y, edgeDistance < 0.8 && !skin ? edge : c);
      }
  }
}

// Fits the point farthest from the origin into 46% of the cell, which leaves a margin whichever
// way the mesh is turned. A radius of 100 in a 240-pixel cell gives 1.104 pixels per unit. The
// radius is at least 1, so an empty or tiny mesh causes no division by zero.
double fitScale(const std::vector<Vec>& pos, int cell) {
  double r = 1;
  for (Vec v : pos) r = std::max(r, length(v));
  return cell * 0.46 / r;
}

// The positions moved so that their bounding box is centred on the origin.
std::vector<Vec> centred(std::vector<Vec> pos) {
  Vec lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
  for (Vec v : pos) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  Vec mid = (lo + hi) * 0.5;
  for (Vec& v : pos) v = v - mid;
  return pos;
}

// Front, back, left, right, top and bottom, in two rows of three.
void sixSides(Image& img, int oy, int cell, const std::vector<Vec>& pos, const std::vector<GenFace>& faces,
              const Skins& skins) {
  const double views[6][2] = {{0, 0}, {0, PI}, {0, PI / 2}, {0, -PI / 2}, {PI / 2, 0}, {-PI / 2, 0}};
  // One scale for the six views, so that their sizes can be compared.
  double scale = fitScale(pos, cell);
  for (int k = 0; k < 6; ++k)
    drawMesh(img, (k % 3) * cell, oy + (k / 3) * cell, cell, pos, faces, rotation(views[k][0], views[k][1]), scale,
             skins);
}

std::vector<Vec> meshPositions(const Mesh& m) {
  std::vector<Vec> out;
  for (const GenVertex& v : m.vertices) out.push_back(position(v));
  return out;
}

Image indexedImage(const art::Indexed& img, const art::Palette& pal) {
  Image out(img.width, img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      out.set(x, y, fromRgb565(pal.colour[img.pixels[size_t(y) * size_t(img.width) + size_t(x)]]));
  return out;
}

// Texture 9 as part 6's set-up paints it: four lines of the caption on black.
Image lettering() {
  Image t(256, 256, 0);
  art::Indexed caption = art::captionImage();
  art::Palette pal = art::captionPalette();
  // Each line shows a window of 128 by 17 pixels that starts 32 pixels further along the 724-pixel
  // caption, so neighbouring lines share 96 columns. Their top rows are 6, 24, 42 and 60.
  for (int i = 0; i < 4; ++i)
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 128; ++x)
        t.set(1 + x, 6 + 18 * i + y, fromRgb565(pal.colour[caption.pixels[size_t(y) * 724 + size_t(32 * i + x)]]));
  return t;
}

bool writeMeshPreviews(const std::string& dir, const BankGeometry& g) {
  const int cell = 240;
  Image tex[6] = {Image(1, 1), Image(1, 1), Image(1, 1), Image(1, 1), Image(1, 1), Image(1, 1)};
  // The skins below keep pointers to these images, so they must stay in place until the last mesh
  // is drawn.
  for (int k = 0; k < 6; ++k) tex[k] = indexedImage(art::textureIndex(k), art::palette(k));
  Image tex9 = lettering();
  struct Named {
    std::string name;
    const Mesh* mesh;
    Skins skins;
  };
  auto skin = [](std::initializer_list<std::pair<int, const Image*>> list) {
    // Materials not listed stay null, which drawMesh takes as plain colour.
    Skins s{};
    for (auto [m, t] : list) s[size_t(m)] = t;
    return s;
  };
  // The textures each slot wears where it is shown (environment-mapped materials stay plain).
  const Skins slotSkins[12] = {skin({{0, &tex[2]}}),
                               {},
                               skin({{1, &tex[1]}}),
                               {},
                               skin({{0, &tex[4]}, {3, &tex[4]}}),
                               skin({{0, &tex[3]}}),
                               skin({{0, &tex[5]}, {3, &tex[5]}}),
                               {},
                               {},
                               {},
                               {},
                               {}};
  std::vector<Named> meshes;
  for (int k = 0; k < 12; ++k)
    meshes.push_back({"mesh_slot" + std::to_string(k), &g.meshes.slot[size_t(k)], slotSkins[k]});
  meshes.push_back({"mesh_slot6_second", &g.meshes.mesh6Second, skin({{5, &tex9}})});
  meshes.push_back({"mesh_slot6_third", &g.meshes.mesh6Third, skin({{3, &tex[5]}})});
  meshes.push_back({"mesh_slot10_cage", &g.meshes.mesh10Second, {}});
  bool ok = true;
  for (const Named& n : meshes) {
    Image img(3 * cell, 2 * cell);
    std::vector<Vec> pos = centred(meshPositions(*n.mesh));
    // A mesh with one face or none has no surface to show. Its address then picks the edge list:
    // slot 3 has its own, and any other such mesh gets the second one.
    if (n.mesh->faces.size() <= 1) {
      // The lattice and the point cloud: their points, and below them the edges the show draws
      // over them, from the front, from an angle and from above.
      const EdgeList edges = n.mesh == &g.meshes.slot[3] ? buildEdgeList5() : buildEdgeList2();
      double scale = fitScale(pos, cell);
      for (int k = 0; k < 3; ++k) {
        Mat3 rot = rotation(k == 2 ? PI / 2 : 0.4 * k, 0.6 * k);
        // The same mirrored projection as in drawMesh, cut to whole pixels and moved to column k.
        auto at = [&](Vec v, int& x, int& y) {
          Vec r = rot.apply(v);
          x = k * cell + int(cell / 2.0 - r.x * scale);
          y = int(cell / 2.0 - r.y * scale);
        };
        for (Vec v : pos) {
          int x, y;
          at(v, x, y);
          img.set(x, y, 0xE0E0FF);
        }
        for (const auto& e : edges) {
          int x0, y0, x1, y1;
          // The edge lists count vertices from 1.
          at(pos[size_t(e[0] - 1)], x0, y0);
          at(pos[size_t(e[1] - 1)], x1, y1);
          // Adding cell to the rows puts the edges below the points.
          img.line(x0, y0 + cell, x1, y1 + cell, 0xF0C080);
        }
      }
    } else {
      sixSides(img, 0, cell, pos, n.mesh->faces, n.skins);
    }
    // The &= always evaluates the write, so one failure does not keep the other meshes from being
    // drawn.
    ok &= writePng(dir + "/" + n.name + ".png", img);
  }
  return ok;
}

// Key frames as positions: the table values through the table's scale.
std::vector<Vec> keyPositions(const KeyFrame& key, const std::string& table) {
  AnimRecipe r{};
  for (const AnimRecipe& c : animrecipe::ALL)
    if (table == c.keys) r = c;
  // The shift divides by a power of two: multiplier 3 and shift 1 give 1.5, so a table value of 10
  // with offset 4 lands at 19.
  const double f = double(r.multiplier) / double(1 << r.shift);
  std::vector<Vec> out;
  for (const auto& v : key) out.push_back({v[0] * f + r.offsetX, v[1] * f + r.offsetY, v[2] * f + r.offsetZ});
  return out;
}

// Each table's keys drawn over the mesh it animates, from the front and from an angle.
bool writeKeyPreviews(const std::string& dir, const BankGeometry& g) {
  struct Target {
    const char* table;
    int slot, first;
  };
  // The last number is the index of the first vertex the table moves; the run is as long as a key.
  const Target targets[] = {{"bankKeysPart2", 0, 0},     {"bankKeysPart5", 1, 0},   {"bankKeysPart7", 2, 42},
                            {"bankKeysPart4Body", 4, 0}, {"bankKeysPart4A", 4, 58}, {"bankKeysPart4B", 4, 284},
                            {"bankKeysPart4C", 4, 304},  {"bankKeysPart1", 10, 0},  {"bankKeysPart8", 11, 0}};
  const int cell = 200;
  bool ok = true;
  for (const Target& t : targets) {
    const KeyTable* table = nullptr;
    for (const KeyTable& k : g.keyTables)
      if (k.recipe->keys == std::string(t.table)) table = &k;
    // A table that the geometry does not contain is passed over and does not count as a failure.
    if (!table) continue;
    const Mesh& mesh = g.meshes.slot[size_t(t.slot)];
    // One column per key, with the front view above the angled one.
    Image img(int(table->keys.size()) * cell, 2 * cell);
    for (size_t k = 0; k < table->keys.size(); ++k) {
      // The slot's vertices at the table's scale, with the table's run replaced by the key.
      std::vector<Vec> pos = meshPositions(mesh);
      std::vector<Vec> key = keyPositions(table->keys[k], t.table);
      std::vector<GenFace> faces;
      for (const GenFace& f : mesh.faces) {
        // Slot 2's spindle keeps its two tips (the vertices after the run) in place.
        int end = t.first + int(key.size()) + (t.slot == 2 ? 2 : 0);
        auto inRun = [&](int c) { return c >= t.first && c < end; };
        // Only faces with all three corners in the run are drawn; the others would stretch between
        // moved and unmoved vertices.
        if (inRun(f.a) && inRun(f.b) && inRun(f.c)) faces.push_back(f);
      }
      for (size_t i = 0; i < key.size(); ++i) pos[size_t(t.first) + i] = key[i];
      // The centre is the mean of the key's own points. It is taken off all positions, because the
      // face indices still refer to the full vertex list.
      std::vector<Vec> run(pos.begin() + t.first, pos.begin() + t.first + long(key.size()));
      Vec centre{};
      for (Vec v : run) centre = centre + v * (1.0 / double(run.size()));
      for (Vec& v : pos) v = v - centre;
      // Only the moved run sets the scale, so distant parts of the slot that are not drawn cannot
      // shrink it.
      std::vector<Vec> fit(pos.begin() + t.first, pos.begin() + t.first + long(key.size()));
      double scale = fitScale(fit, cell);
      drawMesh(img, int(k) * cell, 0, cell, pos, faces, rotation(0, 0), scale);
      drawMesh(img, int(k) * cell, cell, cell, pos, faces, rotation(0.5, 0.7), scale);
    }
    // Dropping the eight letters of "bankKeys" turns bankKeysPart2 into keys_Part2.png.
    ok &= writePng(dir + "/keys_" + std::string(t.table).substr(8) + ".png", img);
  }
  return ok;
}

// Each camera path's keys applied to the squid, as the engine turns group 0 at each key.
bool writePathPreviews(const std::string& dir, const BankGeometry& g) {
  const int cell = 160;
  std::vector<Vec> pos = meshPositions(g.meshes.slot[4]);
  // The mesh is not centred here: it turns about its own origin, and one scale serves all keys and
  // paths.
  double scale = fitScale(pos, cell);
  bool ok = true;
  std::vector<std::vector<BankPathKey>> paths = buildCameraPaths();
  for (size_t p = 0; p < paths.size(); ++p) {
    Image img(int(paths[p].size()) * cell, cell);
    for (size_t k = 0; k < paths[p].size(); ++k) {
      const BankPathKey& key = paths[p][k];
      // The engine's half turn about z, then the rotation of the quaternion, transposed.
      double w = -key.z, x = -key.y, y = key.x, z = key.w;
      // The matrix below is a pure rotation only for a quaternion of length 1. A key with four
      // zeros would divide by zero.
      double len = std::sqrt(w * w + x * x + y * y + z * z);
      w /= len, x /= len, y /= len, z /= len;
      double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                        {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                        {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
      Mat3 m{};
      // Swapping rows and columns inverts the rotation.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = r[j][i];
      drawMesh(img, int(k) * cell, 0, cell, pos, g.meshes.slot[4].faces, m, scale);
      // A grey line on the left edge separates the keys; it is drawn after the mesh and so lies on
      // top of it.
      for (int y0 = 0; y0 < cell; ++y0) img.set(int(k) * cell, y0, 0x404040);
    }
    char name[64];
    std::snprintf(name, sizeof name, "/path%02zu.png", p);
    ok &= writePng(dir + name, img);
  }
  return ok;
}

bool writePicturePreviews(const std::string& dir) {
  bool ok = true;
  for (int k = 0; k < 6; ++k)
    ok &= writePng(dir + "/texture" + std::to_string(k) + ".png", indexedImage(art::textureIndex(k), art::palette(k)));
  // Pictures 6 to 12 use the palette of the same number; the panorama takes number 13.
  for (int k = 6; k <= 12; ++k)
    ok &= writePng(dir + "/picture" + std::to_string(k) + ".png", indexedImage(art::picture(k), art::palette(k)));
  ok &= writePng(dir + "/panorama.png", indexedImage(art::panorama(), art::palette(13)));
  return ok;
}

}  // namespace

bool writePreviews(const std::string& dir) {
  // The folder has to exist before the first PNG is written; this call throws if it cannot be
  // created.
  std::filesystem::create_directories(dir);
  BankGeometry g = buildGeometry();
  bool ok = writeMeshPreviews(dir, g);
  ok &= writeKeyPreviews(dir, g);
  ok &= writePathPreviews(dir, g);
  ok &= writePicturePreviews(dir);
  ok &= writeShowPreviews(dir, g);
#ifdef ASSETGEN_HAS_ART_PREVIEW
  // Compiled in only when the art folder supplies its own preview header; its outcome does not
  // enter the returned result.
  art::writeArtPreviews(dir);
#endif
  return ok;
}
