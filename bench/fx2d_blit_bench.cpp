// Blitter throughput in pixels per second, next to memcpy of the same destination bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"

namespace {

// Every benchmark hands run() one blitter call as a lambda, with the number of pixels to credit
// for one call. run() fills the palette and the second page and makes page the target before the
// timed loop starts, which is how calls that name no destination get one. The buffers are shared
// by all the benchmarks, so page and texture keep whatever an earlier one left in them.
Page page, other;
std::vector<uint8_t> image = [] {
  // 204,800 bytes serve as 320 rows of 640 or as 640 rows of 320, the two shapes the calls below
  // pass.
  std::vector<uint8_t> v(640 * 320);
  // At least one index in seven is 0, at i = 3, 10, 17 and so on; the other values vary, for
  // example 148 at i = 4.
  for (size_t i = 0; i < v.size(); ++i) v[i] = i % 7 == 3 ? 0 : static_cast<uint8_t>(i * 37 + i / 91);
  return v;
}();
uint16_t palette[256];
uint16_t texture[TEXTURE_TEXELS];

void setUp() {
  // The cast keeps the low 16 bits, which matters from i = 17 on, where the product passes 65,535.
  // Entry 0 is 0x8421, not zero, and entry 1 is 0x8B1A.
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint16_t>(0x8421 ^ (i * 0x0F3B));
  // The multiplication is unsigned, wraps at 32 bits and happens before the shift, so bits 13 to
  // 28 of the product are kept: i = 1 gives 0xF1BB.
  for (int i = 0; i < PAGE_PIXELS; ++i) other.pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 13);
  setTargetPage(&page);
}

template <class F>
void run(benchmark::State& state, int64_t pixels, F f) {
  setUp();
  for (auto _ : state) {
    // The page is not reset between iterations, so a blitter that reads its destination works on
    // the result of its own previous pass.
    f();
    benchmark::DoNotOptimize(page.pixels);
    // Together with the line above, this makes the compiler treat the pixels as read, so it cannot
    // drop the stores.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * 2);
}

void BM_MemcpyPage(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { std::memcpy(page.pixels, other.pixels, PAGE_BYTES); });
}
void BM_PageIndexed(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { blitPageIndexed(image.data(), palette); });
}
void BM_PageIndexedOr(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { blitPageIndexedOr(image.data(), palette); });
}
void BM_ViewOr(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { blitViewOr(image.data(), 640, 100, 40, palette); });
}
void BM_BandBlend(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { blitBandBlend(image.data(), 640, 240, 0, 0, 7, 3, palette); });
}
void BM_TurnedBlend(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { blitTurnedBlend(image.data(), 320, 640, 0, 0, 0, 100, palette); });
}
void BM_TurnedBlendReversed(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { blitTurnedBlendReversed(image.data(), 300, 640, 0, 0, 0, 300, palette); });
}
void BM_SpriteBlend(benchmark::State& s) {
  run(s, 310 * 200, [] { blitSpriteBlend(image.data(), palette, 5, 20, 310, 200); });
}
void BM_IntoTexture(benchmark::State& s) {
  run(s, 256 * 256, [] { blitIntoTexture(image.data(), 640, 256, 0, 0, 0, 0, palette, 256, texture); });
}
void BM_IntoTextureTurned(benchmark::State& s) {
  run(s, 256 * 256, [] { blitIntoTextureTurned(image.data(), 256, 640, 0, 0, 0, 0, palette, 256, texture); });
}
void BM_MaskTwoTone(benchmark::State& s) {
  // Two pixels are credited for each of the 320 x 120 mask cells, 76,800 in all.
  run(s, 2 * 320 * 120, [] { drawMaskTwoTone(image.data(), 0, 0, 320, 120, 0xFFFF, 0x8410); });
}
void BM_FillRect(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { fillRect(page.pixels, 0, 0, 320, 240, 320, 0x1234); });
}
void BM_CopyHalfTinted(benchmark::State& s) {
  run(s, 160 * 120, [] { copyHalfTinted(&other, 0, 0, 2, texture, 0, 0, 160, 120, 256); });
}
void BM_CopyHalfNoBlue(benchmark::State& s) {
  run(s, 160 * 120, [] { copyHalfNoBlue(&other, 0, 0, 2, texture, 0, 0, 160, 120, 256); });
}
void BM_CopyHalfAddEight(benchmark::State& s) {
  // The page passed here is also the target, where the two benchmarks above pass other.
  run(s, 160 * 120, [] { copyHalfAddEight(&page, 0, 0, 2, 160, 120, 160, 120); });
}
void BM_EnlargeQuad(benchmark::State& s) {
  run(s, 320 * 140, [] { enlargeQuad(40, 50, other.pixels); });
}
void BM_StretchEcho(benchmark::State& s) {
  run(s, 320 * 120, [] { stretchEcho(0, 0, 0, 120, 120); });
}
void BM_WipeBands(benchmark::State& s) {
  run(s, PAGE_PIXELS, [] { wipeBands(other.pixels, 0); });
}
void BM_BrightenPage(benchmark::State& s) {
  // 238 rows of 320 make 76,160 pixels, two rows fewer than BM_FillRect asks for.
  run(s, 238 * 320, [] { brightenPage(3); });
}
void BM_Line(benchmark::State& s) {
  // One pixel is credited per column, 0 to 319, because x is the longer axis.
  run(s, 320, [] { drawLine(0, 0, 319, 239); });
}

}  // namespace

BENCHMARK(BM_MemcpyPage);
BENCHMARK(BM_PageIndexed);
BENCHMARK(BM_PageIndexedOr);
BENCHMARK(BM_ViewOr);
BENCHMARK(BM_BandBlend);
BENCHMARK(BM_TurnedBlend);
BENCHMARK(BM_TurnedBlendReversed);
BENCHMARK(BM_SpriteBlend);
BENCHMARK(BM_IntoTexture);
BENCHMARK(BM_IntoTextureTurned);
BENCHMARK(BM_MaskTwoTone);
BENCHMARK(BM_FillRect);
BENCHMARK(BM_CopyHalfNoBlue);
BENCHMARK(BM_CopyHalfTinted);
BENCHMARK(BM_CopyHalfAddEight);
BENCHMARK(BM_EnlargeQuad);
BENCHMARK(BM_StretchEcho);
BENCHMARK(BM_WipeBands);
BENCHMARK(BM_BrightenPage);
BENCHMARK(BM_Line);
