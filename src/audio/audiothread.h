// The audio output thread: opens the sound device, sets up the music block, boots the decoder
// side, then writes the PCM buffers to the device in strict turn. Written as a step that the
// board runs as its audio agent.
#pragma once

#include <atomic>
#include <cstdint>

// OSS requests of the sound device and their arguments.
constexpr unsigned long SNDCTL_DSP_SPEED_REQUEST = 0xC0045002;
constexpr unsigned long SNDCTL_DSP_SETFMT_REQUEST = 0xC0045005;
constexpr unsigned long SNDCTL_DSP_STEREO_REQUEST = 0xC0045003;
constexpr unsigned long SNDCTL_DSP_SETFRAGMENT_REQUEST = 0xC004500A;
constexpr unsigned long SNDCTL_DSP_GETOSPACE_REQUEST = 0x8010500C;
constexpr int AUDIO_SPEED = 44'100;
constexpr int AUDIO_FORMAT_S16_LE = 16;
constexpr int AUDIO_FRAGMENTS = 0x0002000B;  // 2 fragments of 2^11 bytes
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
