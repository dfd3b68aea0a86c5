// The lock-step sound device. Its queue holds what was written and not yet played; each frame
// of virtual time plays 735 stereo samples from it (silence where it runs short). A write is
// taken whole when the queue holds no more than the configured fragments, as a blocking device
// would have returned from the previous write by then; otherwise it takes nothing and the
// writer tries again after the next frame.
#include "platform/headless/virtualsound.h"

#include <cstring>

#include "platform/bytesink.h"
#include "platform/oss.h"
#include "platform/stop.h"

namespace {

constexpr int FRAME_SAMPLES = 735;                 // stereo samples per 1/60 s
constexpr size_t FRAME_BYTES = FRAME_SAMPLES * 4;
constexpr size_t QUEUE_BYTES = 1 << 16;            // far more than the writer ever has queued

class VirtualSound : public SoundDevice {
 public:
  bool isOpen = false;
  bool started = false;  // something was written: from here on the WAV records what is played
  size_t bufferBytes = 2 * 2048;
  uint8_t queue[QUEUE_BYTES];
  size_t queued = 0;
  ByteSink* wav = nullptr;
  bool keep = true;
  uint64_t discarded = 0;
  uint32_t wavBytes = 0;

  int configure(unsigned long request, int* value) override {
    if (request == SNDCTL_DSP_SETFRAGMENT_REQUEST) bufferBytes = ossFragmentBytes(*value, bufferBytes);
    if (request == SNDCTL_DSP_GETOSPACE_REQUEST) ossOutputSpace(value, bufferBytes, queued);
    return 0;
  }

  long write(const void* data, size_t bytes) override {
    if (!isOpen) return -1;
    if (queued > bufferBytes) return 0;
    if (bytes > QUEUE_BYTES - queued) bytes = QUEUE_BYTES - queued;
    std::memcpy(queue + queued, data, bytes);
    queued += bytes;
    started = true;
    return static_cast<long>(bytes);
  }

  void close() override {
    isOpen = false;
    queued = 0;
  }

  void playFrame() {
    if (!isOpen || !started) return;
    uint8_t played[FRAME_BYTES] = {};
    const size_t n = queued < FRAME_BYTES ? queued : FRAME_BYTES;
    std::memcpy(played, queue, n);
    std::memmove(queue, queue + n, queued - n);
    queued -= n;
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
  device.isOpen = true;
  device.started = false;
  device.queued = 0;
  device.discarded = 0;
  device.bufferBytes = 2 * 2048;
  return &device;
}

void keepVirtualSound(bool keep) { device.keep = keep; }

uint64_t virtualSoundDiscardedBytes() { return device.discarded; }

size_t takeVirtualSoundQueue(uint8_t* out, size_t room) {
  const size_t n = device.queued < room ? device.queued : room;
  std::memcpy(out, device.queue, n);
  std::memmove(device.queue, device.queue + n, device.queued - n);
  device.queued -= n;
  return n;
}

void virtualSoundPlayFrame() { device.playFrame(); }

void closeVirtualSound() {
  device.close();
  if (!device.wav) return;
  uint8_t h[44];
  wavHeader(h, device.wavBytes);
  device.wav->writeAt(0, h, sizeof h);
  device.wav = nullptr;
}
