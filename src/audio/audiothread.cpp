// The audio side: open and configure the device, set up the block and boot the decoder side,
// then pcm1, pcm2, pcm1, ... each written whole and handed back, until asked to stop.
#include "audio/audiothread.h"

#include "audio/musicblock.h"
#include "board/board.h"
#include "board/oss.h"

std::atomic<int32_t> audioRunning{0};
std::atomic<int32_t> audioStopRequest{0};
std::atomic<int32_t> audioPhase{AUDIO_IDLE};

namespace {

SoundDevice* device = nullptr;
int nextBuffer = 1;

bool openAudio() {
  audioRunning.store(1);
  device = board().openSound("/dev/dsp");
  if (!device) {
    // Nothing else: the block stays as it is and the co-processor stays held.
    audioRunning.store(0);
    audioPhase.store(AUDIO_ENDED, std::memory_order_release);
    return false;
  }
  int speed = AUDIO_SPEED, format = AUDIO_FORMAT_S16_LE, stereo = 1, fragments = AUDIO_FRAGMENTS;
  int space[4] = {0, 0, 0, 0};  // the output-space record; not used further
  device->configure(SNDCTL_DSP_SPEED_REQUEST, &speed);
  device->configure(SNDCTL_DSP_SETFMT_REQUEST, &format);
  device->configure(SNDCTL_DSP_STEREO_REQUEST, &stereo);
  device->configure(SNDCTL_DSP_SETFRAGMENT_REQUEST, &fragments);
  device->configure(SNDCTL_DSP_GETOSPACE_REQUEST, space);
  initMusicBlock();
  bootCoprocessor();
  audioPhase.store(AUDIO_COPYING, std::memory_order_release);  // ends the start-up hand-shake
  return true;
}

void closeAudio() {
  device->close();
  device = nullptr;
  holdCoprocessor();
  audioPhase.store(AUDIO_ENDED, std::memory_order_release);
  audioRunning.store(0);
  unmapCoprocessorWindow();
}

// Writes one full buffer. A device that takes nothing at all (the lock-step device while its
// queue is full) keeps the buffer for the next step; any other result counts as written.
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
  nextBuffer = 1;
  audioPhase.store(AUDIO_OPENING, std::memory_order_release);
}

bool audioStep() {
  switch (audioPhase.load(std::memory_order_acquire)) {
    case AUDIO_OPENING: return openAudio();
    case AUDIO_COPYING: break;
    default: return false;
  }
  if (audioStopRequest.load() != 0) {
    closeAudio();
    return false;
  }
  MusicBlock& b = *musicBlock;
  return nextBuffer == 1 ? writeBuffer(b.full1, b.pcm1) : writeBuffer(b.full2, b.pcm2);
}
