// Start-up to part 1 on the headless board: tables, objects, assets, loading frames and the
// music start. It runs once per process (the slots are assembled only once), so one iteration.
#include <benchmark/benchmark.h>

#include "audio/music.h"
#include "board/board.h"
#include "main/startup.h"
#include "platform/headless/headlessboard.h"

namespace {

Page frame;

void StartUpToPartOne(benchmark::State& state) {
  HeadlessBoard board(HeadlessSettings{}, nullptr);
  setBoard(&board);
  for (auto _ : state) runStartup(&frame);
  stopMusic();
  setBoard(nullptr);
}
BENCHMARK(StartUpToPartOne)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
