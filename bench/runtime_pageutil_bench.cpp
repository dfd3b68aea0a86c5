// The runtime's per-frame bulk memory work: presenting (a 151,040-byte copy) and clearing a page.
#include <benchmark/benchmark.h>

#include "base/pageutil.h"

namespace {

Page source, target;

void BM_CopyFrame(benchmark::State& state) {
  for (auto _ : state) {
    copyFrame(&target, &source);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * FRAME_COPY_BYTES);
}
BENCHMARK(BM_CopyFrame);

void BM_ClearFrame(benchmark::State& state) {
  for (auto _ : state) {
    clearFrame(&target);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * PAGE_BYTES);
}
BENCHMARK(BM_ClearFrame);

}  // namespace
