// drawObject on a 2,400-face torus (40 x 30 quads), flat-lit into a page, turning between
// iterations; and the start-up preparation of the same mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "base/tables.h"
#include "engine3d/meshloader.h"
#include "engine3d/pipeline.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "raster/polyjob.h"

namespace {

constexpr int RING = 40, TUBE = 30;

// Builds the mesh file in memory as big-endian 16-bit words: eight filler bytes, a 32-bit length
// for the vertex section, the record count, the 8-byte vertex records, then the face count and the
// 8-byte face records.
std::vector<uint8_t> torusMesh() {
  std::vector<uint8_t> out(8, 'M');
  auto put16 = [&out](int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 255));
    out.push_back(static_cast<uint8_t>(v & 255));
  };
  // One more than the 1,200 vertices, because the count includes the closing zero record: 1,201
  // records make a length of 9,608 bytes, whose high word is 0.
  const int n = RING * TUBE + 1;
  put16((8 * n) >> 16);
  put16((8 * n) & 0xFFFF);
  put16(n);
  for (int i = 0; i < RING; ++i) {
    for (int j = 0; j < TUBE; ++j) {
      const double a = 2 * M_PI * i / RING, b = 2 * M_PI * j / TUBE;
      const double r = 900 + 350 * std::cos(b);
      put16(static_cast<int>(std::lround(r * std::cos(a))));
      put16(static_cast<int>(std::lround(350 * std::sin(b))));
      put16(static_cast<int>(std::lround(r * std::sin(a))));
      put16(0);
    }
  }
  for (int k = 0; k < 4; ++k) put16(0);
  const int faces = 2 * RING * TUBE;
  put16(0);
  put16(faces);
  // Wraps both ways, so the last ring joins the first: index(40, 3) is 3.
  auto index = [](int i, int j) { return (i % RING) * TUBE + (j % TUBE); };
  for (int i = 0; i < RING; ++i) {
    for (int j = 0; j < TUBE; ++j) {
      const int a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
      // Two triangles share the diagonal a-c; the fourth word of each is its material, 2. Corners
      // count from 0 in the file.
      for (int f : {a, b, c, 2, a, c, d, 2}) put16(f);
    }
  }
  return out;
}

struct Scene {
  std::vector<uint8_t> mesh = torusMesh();
  TransformSet set{};
  Page page{};
  Scene() {
    buildCosineTable(cosineStorage);
    buildReciprocalTable();
    resetTransforms(set);
    setTargetPage(&page);
    setClipRect(0, 0, 319, 239);
    setDepthRange(-50000, 50000);
    for (int m = 0; m < 16; ++m) setMaterialMode(MODE_FLAT, m);
    buildRamp(0x0841, 0xFFFF, shadeRampA);
    loadMesh(sceneObjects[0], mesh.data(), static_cast<uint32_t>(mesh.size()));
  }
};

// Built on the first call and shared by both benchmarks, so its set-up stays outside the timed
// loops.
Scene& scene() {
  static Scene s;
  return s;
}

void BM_DrawObject(benchmark::State& state) {
  Scene& s = scene();
  int32_t angle = 0;
  for (auto _ : state) {
    matFromEuler(s.set.matrix[0], angle, angle * 3, angle * 2);
    // Keeps the angle in 0..1023; as the step 7 is odd, all 1,024 values come up before one
    // repeats.
    angle = (angle + 7) & 1023;
    drawObject(sceneObjects[0], s.set, 160, 120, 0, 6);
    benchmark::DoNotOptimize(s.page.pixels[120 * 320 + 160]);
  }
  state.counters["faces/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2 * RING * TUBE, benchmark::Counter::kIsRate);
  state.counters["drawn"] = drawListLength;
}
BENCHMARK(BM_DrawObject)->Unit(benchmark::kMicrosecond);

void BM_LoadAndPrepare(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    // Loads into object 1, so the torus that BM_DrawObject draws from object 0 stays untouched.
    loadMesh(sceneObjects[1], s.mesh.data(), static_cast<uint32_t>(s.mesh.size()));
    benchmark::DoNotOptimize(sceneObjects[1].vertexNormals[1].x);
  }
}
BENCHMARK(BM_LoadAndPrepare)->Unit(benchmark::kMillisecond);

}  // namespace
