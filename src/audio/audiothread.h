// The audio output thread: opens the sound device, sets up the music block, boots the decoder
// side, then writes the PCM buffers to the device in strict turn. Written as a step that the
// board runs as its audio agent.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int AUDIO_WRITE_BYTES = 8192;

extern std::atomic<int32_t> audioRunning;      // 1 while the audio side runs; written by it only
extern std::atomic<int32_t> audioStopRequest;  // set by the main thread to end the audio side

enum AudioPhase : int32_t { AUDIO_IDLE, AUDIO_OPENING, AUDIO_COPYING, AUDIO_ENDED };
extern std::atomic<int32_t> audioPhase;

// Before the audio agent starts: its first step will open the device; no stop requested.
void prepareAudio();

// One step of the audio side. The first opens the device, sends its requests, runs
// initMusicBlock and bootCoprocessor; the later ones copy buffers, and the one that sees the
// stop request closes everything. Returns false when it would wait: the expected buffer is not
// full, or the device cannot take a block yet, or it has ended.
bool audioStep();
