// The host's "/dev/dsp": SDL2 audio behind the OSS requests, or a silent device paced by the
// system clock when there is no audio device (or --no-sound).
#pragma once

#include "board/board.h"

// Never null: falls back to the silent device, saying so in one line on stderr.
SoundDevice* openHostSound(bool silent);

// Bytes written to the open device and not heard yet: its queue and its latency (SDL's device
// buffer), on average; -1 while no device is open.
long hostSoundUnheardBytes();

// Pauses (or resumes) the open device: it plays nothing and takes no more blocks meanwhile.
void pauseHostSound(bool paused);
