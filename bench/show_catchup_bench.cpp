// Catching up to the last part from a cold start, as --start part10 does headless and in a
// window: the start-up, then the show played in lock-step, drawn but not shown, up to part 10's
// first frame (8,258 frames). The goal is at most a second on the PC; the browser's figure is
// the browser test's ("catch-up to the last part"). Each iteration puts the show's state back
// first, so each is a start from nothing but the process.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "main/entry.h"
#include "platform/headless/headlessboard.h"

namespace {

void CatchUpToTheLastPart(benchmark::State& state) {
  long syncs = 0;
  for (auto _ : state) {
    HeadlessSettings settings;
    settings.frames = 1;  // the first frame shown ends the run
    HeadlessBoard board(settings, nullptr);
    setBoard(&board);
    board.beginRun({StartPoint::PART, 10});
    runShow();
    board.finish();
    setBoard(nullptr);
    resetShowState();
    syncs = board.virtualFrames();
  }
  state.counters["syncs"] = static_cast<double>(syncs);  // of the lock-step clock, start-up included
}
BENCHMARK(CatchUpToTheLastPart)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
