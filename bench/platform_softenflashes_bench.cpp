// The softened view's cost a displayed frame, on its two paths: pictures that keep their
// brightness pass whole (measured, then copied), and rapid flashes are blended in linear light
// with the picture on screen (measured, blended and measured again). The web page shows 60
// frames a second; the filter runs once for each.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/softenflashes.h"

namespace {

std::vector<uint16_t> pattern(uint32_t seed) {
  std::vector<uint16_t> p(PAGE_PIXELS);
  for (int i = 0; i < PAGE_PIXELS; ++i) p[i] = static_cast<uint16_t>((i + seed) * 2654435761u >> 13);
  return p;
}

// Two pictures of the same mean brightness (the pattern shifted): every frame passes whole.
void SteadyPictures(benchmark::State& state) {
  const std::vector<uint16_t> a = pattern(0), b = pattern(1);
  FlashSoftener softener;
  long frame = 0;
  for (auto _ : state) benchmark::DoNotOptimize(softener.soften(++frame % 2 ? a.data() : b.data()));
  state.SetItemsProcessed(state.iterations());
}

// A bright and a dark picture, alternating every frame: after the first few, every frame is blended.
void FlashingPictures(benchmark::State& state) {
  std::vector<uint16_t> bright = pattern(0), dark = pattern(0);
  for (uint16_t& p : bright) p |= 0xC618;
  for (uint16_t& p : dark) p &= 0x39E7;
  FlashSoftener softener;
  long frame = 0, blended = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(softener.soften(++frame % 2 ? bright.data() : dark.data()));
    blended += softener.lastBlend() > 0 && softener.lastBlend() < FlashSoftener::BLEND_ONE;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["blended"] = benchmark::Counter(static_cast<double>(blended) / static_cast<double>(frame));
}

}  // namespace

BENCHMARK(SteadyPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(FlashingPictures)->Unit(benchmark::kMicrosecond);
