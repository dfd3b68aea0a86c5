// The web board's sound device in real time: a queue between the audio side's writes and the
// page's Web Audio callback, which takes one block of it at a time.
#pragma once

#include <cstdint>

#include "board/board.h"

constexpr int WEB_AUDIO_BLOCK_FRAMES = 1024;  // stereo frames per audio callback: 23 ms
constexpr int WEB_AUDIO_BLOCK_SAMPLES = WEB_AUDIO_BLOCK_FRAMES * 2;

SoundDevice* openWebSound();

// Bytes written and not yet taken by the audio callback; -1 while the device is closed.
long webSoundQueuedBytes();

// One block for the audio callback, silence where the queue runs short. Returns the stereo frames
// that came from the queue (0 while the device is closed).
int takeWebSoundBlock(int16_t (&block)[WEB_AUDIO_BLOCK_SAMPLES]);
