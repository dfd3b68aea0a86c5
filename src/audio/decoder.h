// The decoder side: decodes the stream in the co-processor window into the sample ring and
// hands out the PCM buffers of the music block with the volume applied, counting the music clock.
// Written as a step: the co-processor's stand-in (a thread, or the lock-step clock) runs it
// from the moment the co-processor is released until it is held again.
#pragma once

#include <cstdint>

// One step of the decoder loop. Returns false when it has nothing to do right now: stopped,
// no stream loaded, or both buffers full (or not wanted) and the ring topped up.
bool decoderStep();

// What loading the firmware does: the next step starts the decoder side afresh. The PC boards'
// stand-ins for the co-processor call it as they release it.
void resetDecoder();

// Samples in the ring now (for tests and diagnostics).
uint32_t decoderRingFill();

// The ring's indices and the loop's progress, kept whole in one plain global so that the
// whole-console check can read them from the co-processor's memory (symbol decoderRing).
struct DecoderRing {
  uint32_t readIndex;
  uint32_t writeIndex;
  uint32_t ready;    // 1 from the ring's first reaching half full until the next restart
  uint32_t started;  // 1 once the loop's first step has run since the last reset
};
extern DecoderRing decoderRing;
