/*
 * Passes sound calls to one current target, first the virtual device, then a real one. A target
 * must be open before configure or write, which call through it unchecked.
 */
#include "platform/sound/catchupsound.h"

#include <cstdint>

#include "platform/sound/virtualsound.h"

SoundDevice* CatchUpSound::open() {
  target_ = openVirtualSound();
  live_ = false;
  return this;
}

void CatchUpSound::goLive(SoundDevice* real) {
  if (!target_ || live_) return;
  uint8_t queued[16384];
  for (size_t n; (n = takeVirtualSoundQueue(queued, sizeof queued)) > 0;) {
    for (size_t at = 0; at < n;) {
      const long took = real->write(queued + at, n - at);
      if (took <= 0) break;  // a device that fails loses the rest, as a short write would
      at += static_cast<size_t>(took);
    }
  }
  // Closing drops whatever is queued, so it comes after the loop has handed those bytes over.
  target_->close();
  target_ = real;
  live_ = true;
}

void CatchUpSound::close() {
  if (target_) target_->close();
  target_ = nullptr;
}
