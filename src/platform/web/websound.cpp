// A write is taken whole while the queue holds no more than the configured fragments or one
// callback block, whichever is more: as a blocking device would have returned from the previous
// write by then. Otherwise it takes nothing and the audio side tries again at its next step,
// which comes before the callback takes the next block. So each block finds the queue full
// enough whenever the decoder side keeps up, and the music clock leads what is heard by at most
// the queue plus the browser's own output buffer.
#include "platform/web/websound.h"

#include <cstring>

#include "platform/oss.h"

namespace {

constexpr size_t BLOCK_BYTES = WEB_AUDIO_BLOCK_SAMPLES * 2;
constexpr size_t QUEUE_BYTES = 1 << 15;  // more than a full queue and one more write

class WebSound : public SoundDevice {
 public:
  bool isOpen = false;
  size_t fragmentBytes = 2 * 2048;
  uint8_t queue[QUEUE_BYTES];
  size_t queued = 0;

  int configure(unsigned long request, int* value) override {
    if (request == SNDCTL_DSP_SETFRAGMENT_REQUEST) fragmentBytes = ossFragmentBytes(*value, fragmentBytes);
    return 0;
  }

  long write(const void* data, size_t bytes) override {
    if (!isOpen) return -1;
    const size_t limit = fragmentBytes > BLOCK_BYTES ? fragmentBytes : BLOCK_BYTES;
    if (queued > limit) return 0;
    if (bytes > QUEUE_BYTES - queued) bytes = QUEUE_BYTES - queued;
    std::memcpy(queue + queued, data, bytes);
    queued += bytes;
    return static_cast<long>(bytes);
  }

  void close() override {
    isOpen = false;
    queued = 0;
  }
};

WebSound device;

}  // namespace

SoundDevice* openWebSound() {
  device.isOpen = true;
  device.queued = 0;
  device.fragmentBytes = 2 * 2048;
  return &device;
}

long webSoundQueuedBytes() { return device.isOpen ? static_cast<long>(device.queued) : -1; }

int takeWebSoundBlock(int16_t (&block)[WEB_AUDIO_BLOCK_SAMPLES]) {
  const size_t n = device.queued < BLOCK_BYTES ? device.queued : BLOCK_BYTES;
  std::memcpy(block, device.queue, n);
  std::memset(reinterpret_cast<uint8_t*>(block) + n, 0, BLOCK_BYTES - n);
  std::memmove(device.queue, device.queue + n, device.queued - n);
  device.queued -= n;
  return static_cast<int>(n / 4);
}
