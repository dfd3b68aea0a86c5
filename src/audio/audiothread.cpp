// The audio side's copy loop: pcm1, pcm2, pcm1, ... each written whole, then handed back.
#include "audio/audiothread.h"

#include "audio/musicblock.h"
#include "platform/board.h"

std::atomic<int32_t> audioRunning{0};
std::atomic<int32_t> audioStopRequest{0};
std::atomic<int32_t> audioPhase{AUDIO_IDLE};

namespace {

std::atomic<bool> openClaimed{false};
SoundDevice* device = nullptr;
int nextBuffer = 1;

void finish() {
  device->close();
  device = nullptr;
  holdCoprocessor();
  audioRunning.store(0);
  coprocessorWindowPointer = nullptr;
  audioPhase.store(AUDIO_ENDED, std::memory_order_release);
}

// Writes one full buffer. A device that takes nothing at all (a lock-step device whose queue
// is full) keeps the buffer for the next step; any other result is taken as written.
bool writeBuffer(int32_t& full, const int16_t* pcm) {
  if (loadWord(full) == 0) return false;
  if (device->write(pcm, AUDIO_WRITE_BYTES) == 0) return false;
  storeWord(full, 0);
  nextBuffer = nextBuffer == 1 ? 2 : 1;
  return true;
}

}  // namespace

void prepareAudio() {
  audioStopRequest.store(0);
  openClaimed.store(false);
  nextBuffer = 1;
  audioPhase.store(AUDIO_OPENING, std::memory_order_release);
}

bool audioOpen() {
  if (openClaimed.exchange(true)) return false;
  audioRunning.store(1);
  device = board().openSound("/dev/dsp");
  if (!device) {
    audioRunning.store(0);
    audioPhase.store(AUDIO_ENDED, std::memory_order_release);
    return true;
  }
  int speed = AUDIO_SPEED, format = AUDIO_FORMAT_S16_LE, stereo = 1, fragments = AUDIO_FRAGMENTS;
  int space[4] = {0, 0, 0, 0};
  device->configure(SNDCTL_DSP_SPEED_REQUEST, &speed);
  device->configure(SNDCTL_DSP_SETFMT_REQUEST, &format);
  device->configure(SNDCTL_DSP_STEREO_REQUEST, &stereo);
  device->configure(SNDCTL_DSP_SETFRAGMENT_REQUEST, &fragments);
  device->configure(SNDCTL_DSP_GETOSPACE_REQUEST, space);
  initMusicBlock();
  bootCoprocessor();
  audioPhase.store(AUDIO_COPYING, std::memory_order_release);
  return true;
}

bool audioStep() {
  switch (audioPhase.load(std::memory_order_acquire)) {
    case AUDIO_OPENING:
      return audioOpen();
    case AUDIO_COPYING:
      break;
    default:
      return false;
  }
  if (audioStopRequest.load() != 0) {
    finish();
    return true;
  }
  MusicBlock& b = *musicBlock;
  return nextBuffer == 1 ? writeBuffer(b.full1, b.pcm1) : writeBuffer(b.full2, b.pcm2);
}
