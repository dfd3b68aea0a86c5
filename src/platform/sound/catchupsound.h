// The sound device of a run that catches up: the lock-step device, whose sound nobody hears,
// until the first frame shown; then the board's real device, which plays on from exactly the
// sample the lock-step device would have played next.
#pragma once

#include "board/board.h"

class CatchUpSound : public SoundDevice {
 public:
  SoundDevice* open();  // the lock-step device takes every call from now on; returns this
  bool isOpen() const { return target_ != nullptr; }
  // What the lock-step device holds goes to `real`, which takes every later call.
  void goLive(SoundDevice* real);

  int configure(unsigned long request, int* value) override { return target_->configure(request, value); }
  long write(const void* data, size_t bytes) override { return target_->write(data, bytes); }
  void close() override;

 private:
  SoundDevice* target_ = nullptr;
  bool live_ = false;
};
