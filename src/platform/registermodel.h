// The PC boards' stand-in for the console's registers: a small device model of the few registers
// the program uses. Every other register simply keeps what was last written to it.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/board.h"
#include "runtime/registers.h"

class FrameSink;

class RegisterModel : public RegisterBus {
 public:
  // frameLimit 0: no limit. Once that many frames have been shown, START reads as held; so it
  // does once the run is asked to stop (requestStop).
  RegisterModel(Board& board, const uint8_t* displayWindow, FrameSink* sink, long frameLimit);

  uint16_t read16(uint32_t offset) override;
  void write16(uint32_t offset, uint16_t value) override;
  uint32_t read32(uint32_t offset) override;
  void write32(uint32_t offset, uint32_t value) override;

  long framesShown() const { return frames_; }
  // The display page the RGB-layer registers name (rows of 640 bytes), or null if they name
  // nothing inside the display window.
  const uint16_t* shownPage() const;

 protected:
  // Level of the vertical-sync signal. A read that would only be repeated may wait (or let
  // virtual time pass) until the level changes.
  virtual bool readSync() = 0;
  // Held buttons as ButtonState bits (port C in bits 0..15, port D in bits 16..31).
  virtual uint32_t heldButtons() = 0;
  // Every page flip, before the frame sink sees it: the page now on show (null: black).
  virtual void pageShown(const uint16_t*) {}

 private:
  void pageFlipped();

  Board& board_;
  const uint8_t* display_;
  FrameSink* sink_;
  long frameLimit_;
  long frames_ = 0;
  bool decoderRunning_ = false;
  std::atomic<uint16_t> regs_[REGISTER_WINDOW_BYTES / 2] = {};
};

// Receives every displayed frame (one per page flip): captures, trace, window.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void frameShown(long frame, const uint16_t* page) = 0;  // page may be null: black
};
