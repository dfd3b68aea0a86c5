// Start-up cost of the asset preparation, next to memcpy of the bytes the two steps write.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "fx2d/assets.h"

namespace {

void BM_PrepareAssets(benchmark::State& state) {
  for (auto _ : state) prepareAssets();
}
void BM_DecodePictures(benchmark::State& state) {
  for (auto _ : state) decodePictures();
  state.SetBytesProcessed(state.iterations() * 6 * PICTURE_BYTES);
}
void BM_MemcpyPictures(benchmark::State& state) {
  std::vector<uint8_t> from(6 * PICTURE_BYTES, 1), to(6 * PICTURE_BYTES);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 6 * PICTURE_BYTES);
}

}  // namespace

BENCHMARK(BM_PrepareAssets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyPictures)->Unit(benchmark::kMillisecond);
