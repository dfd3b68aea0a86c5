// The headless board's "/dev/dsp": a virtual device that plays exactly 735 stereo samples per
// frame of the lock-step clock and can keep what it played as a WAV file.
#pragma once

#include "platform/board.h"

SoundDevice* openVirtualSound(const char* wavPath);  // wavPath may be null
void virtualSoundPlayFrame();  // one frame of virtual time: the device plays 735 stereo samples
void closeVirtualSound();      // finishes the WAV file, if any
