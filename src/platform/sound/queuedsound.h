// A sound device whose queue holds what was written and not yet played, for the boards that play
// it themselves: the lock-step device a frame at a time, the web page's audio callback a block at
// a time. A write is taken whole while the queue holds no more than writeLimit() bytes, as a
// blocking device would have returned from the previous write by then; otherwise it takes nothing
// and the writer tries again at its next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/oss.h"

class QueuedSound : public SoundDevice {
 public:
  int configure(unsigned long request, int* value) override {
    if (request == SNDCTL_DSP_SETFRAGMENT_REQUEST) fragmentBytes_ = ossFragmentBytes(*value, fragmentBytes_);
    if (request == SNDCTL_DSP_GETOSPACE_REQUEST) ossOutputSpace(value, fragmentBytes_, queued_);
    return 0;
  }

  long write(const void* data, size_t bytes) override {
    if (!open_) return -1;
    if (queued_ > writeLimit()) return 0;
    if (bytes > QUEUE_BYTES - queued_) bytes = QUEUE_BYTES - queued_;
    std::memcpy(queue_ + queued_, data, bytes);
    queued_ += bytes;
    written_ = true;
    return static_cast<long>(bytes);
  }

  void close() override {
    open_ = false;
    queued_ = 0;
  }

  // Empty and open, with the device's default two fragments of 2,048 bytes.
  void open() {
    open_ = true;
    written_ = false;
    queued_ = 0;
    fragmentBytes_ = 2 * 2048;
  }
  bool isOpen() const { return open_; }
  bool written() const { return written_; }  // a write was taken since the device opened
  size_t queued() const { return queued_; }

  // Up to `bytes` from the front of the queue into out; how many.
  size_t take(uint8_t* out, size_t bytes) {
    const size_t n = queued_ < bytes ? queued_ : bytes;
    std::memcpy(out, queue_, n);
    std::memmove(queue_, queue_ + n, queued_ - n);
    queued_ -= n;
    return n;
  }

 protected:
  virtual size_t writeLimit() const { return fragmentBytes_; }

 private:
  static constexpr size_t QUEUE_BYTES = 1 << 16;  // far more than a writer ever has queued
  bool open_ = false;
  bool written_ = false;
  size_t fragmentBytes_ = 2 * 2048;
  uint8_t queue_[QUEUE_BYTES];
  size_t queued_ = 0;
};
