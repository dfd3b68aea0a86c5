// The lock-step sound device: a queued device (platform/sound/queuedsound.h) of which each frame of
// virtual time plays 735 stereo samples (silence where it runs short); the writer tries again
// after the next frame.
#include "platform/sound/virtualsound.h"

#include <cstring>

#include "platform/bytesink.h"
#include "platform/sound/queuedsound.h"
#include "platform/stop.h"

namespace {

constexpr int FRAME_SAMPLES = 735;  // stereo samples per 1/60 s
constexpr size_t FRAME_BYTES = FRAME_SAMPLES * 4;

class VirtualSound : public QueuedSound {
 public:
  ByteSink* wav = nullptr;
  bool keep = true;
  uint64_t discarded = 0;
  uint32_t wavBytes = 0;

  // Nothing plays until something was written: from there on the WAV records what is played.
  void playFrame() {
    if (!isOpen() || !written()) return;
    uint8_t played[FRAME_BYTES] = {};
    take(played, FRAME_BYTES);
    if (!keep) discarded += FRAME_BYTES;
    if (!wav || !keep) return;
    if (wav->write(played, FRAME_BYTES)) wavBytes += FRAME_BYTES;
    else requestStop();  // a full disk ends the run; the failure is reported at its end
  }
};

VirtualSound device;

// The 44-byte header of a 16-bit stereo 44,100 Hz WAV holding dataBytes of samples.
void wavHeader(uint8_t h[44], uint32_t dataBytes) {
  auto put16 = [&](int at, uint32_t v) {
    h[at] = static_cast<uint8_t>(v);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](int at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  std::memcpy(h, "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 2);
  put32(24, 44100);
  put32(28, 44100 * 4);
  put16(32, 4);
  put16(34, 16);
  std::memcpy(h + 36, "data", 4);
  put32(40, dataBytes);
}

// A stream that cannot be rewritten at the end (a pipe) says "as long as it goes", as streamed
// WAVs do.
constexpr uint32_t STREAMED_BYTES = 0xFFFFFFFFu - 36;

}  // namespace

bool recordVirtualSound(ByteSink* wav) {
  device.wav = wav;
  device.wavBytes = 0;
  if (!wav) return true;
  uint8_t h[44];
  wavHeader(h, wav->seekable() ? 0 : STREAMED_BYTES);
  return wav->write(h, sizeof h);
}

SoundDevice* openVirtualSound() {
  device.open();
  device.discarded = 0;
  return &device;
}

void keepVirtualSound(bool keep) { device.keep = keep; }

uint64_t virtualSoundDiscardedBytes() { return device.discarded; }

size_t takeVirtualSoundQueue(uint8_t* out, size_t room) { return device.take(out, room); }

void virtualSoundPlayFrame() { device.playFrame(); }

void closeVirtualSound() {
  device.close();
  if (!device.wav) return;
  uint8_t h[44];
  wavHeader(h, device.wavBytes);
  device.wav->writeAt(0, h, sizeof h);
  device.wav = nullptr;
}
