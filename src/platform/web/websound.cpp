// A queued device (platform/sound/queuedsound.h) whose write limit is the configured fragments or one
// callback block, whichever is more. A write it does not take is tried again at the audio side's
// next step, which comes before the callback takes the next block. So each block finds the queue full
// enough whenever the decoder side keeps up, and the music clock leads what is heard by at most
// the queue plus the browser's own output buffer.
#include "platform/web/websound.h"

#include <cstring>

#include "platform/sound/queuedsound.h"

namespace {

constexpr size_t BLOCK_BYTES = WEB_AUDIO_BLOCK_SAMPLES * 2;
class WebSound : public QueuedSound {
 protected:
  size_t writeLimit() const override {
    const size_t fragments = QueuedSound::writeLimit();
    return fragments > BLOCK_BYTES ? fragments : BLOCK_BYTES;
  }
};

WebSound device;

}  // namespace

SoundDevice* openWebSound() {
  device.open();
  return &device;
}

long webSoundQueuedBytes() { return device.isOpen() ? static_cast<long>(device.queued()) : -1; }

int takeWebSoundBlock(int16_t (&block)[WEB_AUDIO_BLOCK_SAMPLES]) {
  uint8_t* bytes = reinterpret_cast<uint8_t*>(block);
  const size_t n = device.take(bytes, BLOCK_BYTES);
  std::memset(bytes + n, 0, BLOCK_BYTES - n);
  return static_cast<int>(n / 4);
}
