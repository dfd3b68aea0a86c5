/*
 * Plays a script as a small state machine, taking at most one PCM buffer per call. All progress
 * lives in Drive, so the decoder side can run between calls.
 */
#include "driver.h"

#include "audio/musicblock.h"

namespace {
enum Phase { LOAD, FIRST, AFTER_RESTART, DONE };
constexpr uint32_t STALLED_TURNS = 1'000'000;

// The audio thread's share: the expected buffer, if the decoder side has filled it.
bool takeBuffer(Drive& d) {
  MusicBlock& b = *musicBlock;
  int32_t& full = d.nextBuffer == 1 ? b.full1 : b.full2;
  if (loadWord(full) == 0) {
    if (++d.idleTurns >= STALLED_TURNS) d.phase = DONE;
    return false;
  }
  d.idleTurns = 0;
  d.take(d.nextBuffer == 1 ? b.pcm1 : b.pcm2, PCM_SAMPLES);
  // Cleared only after take returns, because zero marks the buffer as no longer full.
  storeWord(full, 0);
  d.nextBuffer = d.nextBuffer == 1 ? 2 : 1;
  d.taken += PCM_SAMPLES;
  return true;
}
}  // namespace

bool driveStep(Drive& d) {
  const DriveScript& s = *d.script;
  switch (d.phase) {
    case LOAD:
      initMusicBlock();
      storeWord(musicBlock->volume, s.volume);
      loadStreamBytes(d.stream, s.streamBytes);
      setPlay(1);
      d.phase = FIRST;
      d.nextBuffer = 1;
      d.taken = 0;
      d.idleTurns = 0;
      return true;
    case FIRST:
      // Only whole buffers count, so a run can overshoot: with 4-sample buffers, firstSamples = 10
      // would end at 12.
      if (takeBuffer(d) && d.taken >= s.firstSamples && d.phase == FIRST) {
        loadStreamBytes(d.stream, s.restartBytes);
        d.phase = AFTER_RESTART;
        // nextBuffer is left alone, so the buffer turn carries on across the restart.
        d.taken = 0;
      }
      return d.phase != DONE;
    case AFTER_RESTART:
      if (takeBuffer(d) && d.taken >= s.restartSamples) d.phase = DONE;
      return d.phase != DONE;
    default: return false;
  }
}

void driveToEnd(Drive& d, bool (*decoderStep)()) {
  for (;;) {
    // Short-circuit: the driver gets a turn only when decoderStep returns false.
    if (!decoderStep() && !driveStep(d)) return;
  }
}
