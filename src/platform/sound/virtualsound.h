// The headless board's "/dev/dsp": a virtual device that plays exactly 735 stereo samples per
// frame of the lock-step clock and can keep what it played as a WAV file.
#pragma once

#include <cstdint>

#include "board/board.h"

class ByteSink;

// Keeps what the device plays from now on in `wav` (null: nothing). The header is written at
// once, so an output that cannot take it fails before the show; false then.
bool recordVirtualSound(ByteSink* wav);
SoundDevice* openVirtualSound();
// While off, what the device plays is not kept in the WAV: the frames a run does not show.
void keepVirtualSound(bool keep);
// What the device played and the WAV did not keep (bytes since it was opened): the WAV's first
// sample is music position this / 2.
uint64_t virtualSoundDiscardedBytes();
// Hands over what was written and not yet played (at most `room` bytes, oldest first) and
// empties the queue: a real device plays on from exactly there. The device stays open.
size_t takeVirtualSoundQueue(uint8_t* out, size_t room);
void virtualSoundPlayFrame();  // one frame of virtual time: the device plays 735 stereo samples
// Closes the device and completes the WAV header; the file stays open for its owner to commit.
void closeVirtualSound();
