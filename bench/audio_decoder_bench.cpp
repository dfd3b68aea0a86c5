// The decoder side's cost per PCM buffer (4,096 samples, 46 ms of music): it must stay far
// below 46 ms on the console for the sound never to run dry.
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/decoder.h"
#include "audio/musicblock.h"
#include "board/board.h"

namespace {

struct QuietRegisters : RegisterBus {
  uint16_t read16(uint32_t) override { return 0; }
  void write16(uint32_t, uint16_t) override {}
  uint32_t read32(uint32_t) override { return 0; }
  void write32(uint32_t, uint32_t) override {}
};

// Just enough board for the decoder side: a window and registers that do nothing.
struct BenchBoard : Board {
  QuietRegisters regs;
  std::vector<uint8_t> window = std::vector<uint8_t>(COPROCESSOR_WINDOW_BYTES);
  RegisterBus& registers() override { return regs; }
  uint8_t* displayWindow() override { return nullptr; }
  uint8_t* coprocessorWindow() override { return window.data(); }
  SoundDevice* openSound(const char*) override { return nullptr; }
  bool startAgent(AgentId, AgentStep) override { return true; }
  void stopAgent(AgentId) override {}
  void sleepMilliseconds(unsigned) override {}
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}
};

void DecodeOneBuffer(benchmark::State& state) {
  BenchBoard b;
  setBoard(&b);
  mapCoprocessorWindow();
  initMusicBlock();
  bootCoprocessor();
  loadStream();
  setPlay(1);
  MusicBlock& block = *musicBlock;
  for (auto _ : state) {
    // The audio side takes pcm1; the decoder refills it and tops the ring up again.
    storeWord(block.full1, 0);
    storeWord(block.full2, 1);
    while (decoderStep()) {
    }
  }
  benchmark::DoNotOptimize(block.position);
  state.SetItemsProcessed(state.iterations() * PCM_SAMPLES);
}
BENCHMARK(DecodeOneBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
