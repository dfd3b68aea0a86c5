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

// The stream's samples before `sample` (16-bit samples from its start, as the music clock counts
// them; even) are never heard in this run: a catch-up discards its sound up to a little before
// its start point. The decoder then puts silence in the ring for them instead of decoding them,
// and seeks the stream to `sample` when it gets there, once; every sample from there on, and the
// music clock, are as in a whole run. 0 (as after start-up) decodes every sample.
void setDecoderSkip(uint32_t sample);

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
