// Triangle fillers in pixels per second, next to memset of the same number of pixels.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/tables.h"
#include "fx2d/drawstate.h"
#include "raster/flatfill.h"
#include "raster/polyjob.h"
#include "raster/texfill.h"

namespace {

Page page;
uint16_t texture[TEXTURE_TEXELS];

// A right triangle of the given size, corner at (8, 8); the hypotenuse runs down to the left.
PolyJob triangle(int size) {
  return PolyJob{{{8, 8, 100, 0, 0}, {8 + size, 8, 100, 255, 17}, {8, 8 + size * 3 / 4, 100, 31, 250}}};
}

void setUp() {
  buildReciprocalTable();
  for (int i = 0; i < TEXTURE_TEXELS; ++i) texture[i] = static_cast<uint16_t>(i * 40503u);
  setTargetPage(&page);
  setTextureA(texture);
  setTextureB(texture);
  setColour(0xF81F);
}

void flat() {
  JobVertex* v = polyJob.v;
  fillFlat(&v[0].x, &v[0].y, &v[1].x, &v[1].y, &v[2].x, &v[2].y);
}

// Pixels that one fill of the triangle writes.
int64_t pixelsOf(int size, void (*fill)()) {
  std::memset(page.pixels, 0, sizeof page.pixels);
  polyJob = triangle(size);
  fill();
  int64_t n = 0;
  for (uint16_t p : page.pixels) n += p != 0;
  return n;
}

template <void (*kFill)()>
void BM_Fill(benchmark::State& state) {
  setUp();
  const int size = static_cast<int>(state.range(0));
  const PolyJob job = triangle(size);
  const int64_t pixels = pixelsOf(size, kFill);
  for (auto _ : state) {
    polyJob = job;
    kFill();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

// memset of as many pixels as the flat triangle of that size covers, in rows of its mean width.
void BM_Memset(benchmark::State& state) {
  setUp();
  const int size = static_cast<int>(state.range(0));
  const int64_t pixels = pixelsOf(size, flat);
  const int rows = size * 3 / 4;
  const int64_t width = pixels / rows;
  for (auto _ : state) {
    for (int y = 0; y < rows; ++y) std::memset(page.pixels + (8 + y) * PAGE_WIDTH + 8, 0x5A, width * 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width * rows);
}

}  // namespace

BENCHMARK(BM_Memset)->Arg(8)->Arg(32)->Arg(128)->Arg(300);
BENCHMARK(BM_Fill<flat>)->Name("BM_FillFlat")->Arg(8)->Arg(32)->Arg(128)->Arg(300);
BENCHMARK(BM_Fill<fillTextured>)->Name("BM_FillTextured")->Arg(8)->Arg(32)->Arg(128)->Arg(300);
BENCHMARK(BM_Fill<fillTexturedBlend>)->Name("BM_FillTexturedBlend")->Arg(32)->Arg(300);
BENCHMARK(BM_Fill<fillTexturedKeyed>)->Name("BM_FillTexturedKeyed")->Arg(32)->Arg(300);
BENCHMARK(BM_Fill<fillPerspective>)->Name("BM_FillPerspective")->Arg(32)->Arg(300);
