// Catching up to a part from a cold start, as --start partN does headless and in a window (and a
// jump, backwards too, which restarts): the start-up, then the show played in lock-step up to the
// part's first frame, the frames not shown drawn for their state alone unless a frame shown
// later reads them. Beside it the whole headless show, drawn frame by frame, in the same run:
// the goal is part 10's catch-up (8,258 frames) in at most a quarter of the whole show's time.
// The browser's figure is the browser test's ("catch-up to the last part"). Each iteration puts
// the show's state back first, so each is a start from nothing but the process.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "main/entry.h"
#include "platform/headless/headlessboard.h"

namespace {

long playHeadless(const StartPoint& start, long frames) {
  HeadlessSettings settings;
  settings.frames = frames;  // 0: to the end
  HeadlessBoard board(settings, nullptr);
  setBoard(&board);
  board.beginRun(start);
  runShow();
  board.finish();
  setBoard(nullptr);
  resetShowState();
  return board.virtualFrames();
}

void CatchUpToPart(benchmark::State& state) {
  long syncs = 0;
  const StartPoint part{StartPoint::PART, static_cast<uint32_t>(state.range(0))};
  for (auto _ : state) syncs = playHeadless(part, 1);    // the first frame shown ends the run
  state.counters["syncs"] = static_cast<double>(syncs);  // of the lock-step clock, start-up included
}
BENCHMARK(CatchUpToPart)->DenseRange(1, 10)->Iterations(3)->Unit(benchmark::kMillisecond);

void WholeShow(benchmark::State& state) {
  long syncs = 0;
  for (auto _ : state) syncs = playHeadless(StartPoint{}, 0);
  state.counters["syncs"] = static_cast<double>(syncs);
}
BENCHMARK(WholeShow)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
