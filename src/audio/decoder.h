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
