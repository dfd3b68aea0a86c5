// The co-processor's program: the decoder side's loop over the music block, run flat out.
#pragma once

#include <cstddef>

// Called by the start-up code once memory is set up; never returns.
extern "C" [[noreturn]] void firmwareMain();

// Run whenever a decoder step had nothing to do. The firmware does nothing there; the emulation
// build plays the main side and the audio thread in it.
void firmwareIdle();

// The most bytes the decoder library has held in its arena at once.
size_t decoderArenaHighWater();
