// The PC boards' stand-in for the console's registers: a small device model of the few registers
// the program uses. Every other register simply keeps what was last written to it.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "hardware/registers.h"
#include "platform/startpoint.h"

class FrameSink;

class RegisterModel : public RegisterBus {
 public:
  // frameLimit 0: no limit. Once that many frames have been shown, START reads as held; so it
  // does once the run is asked to stop (requestStop). Every flip is shown unless showFrom says
  // otherwise.
  RegisterModel(Board& board, const uint8_t* displayWindow, FrameSink* sink, long frameLimit);

  uint16_t read16(uint32_t offset) override;
  void write16(uint32_t offset, uint16_t value) override;
  uint32_t read32(uint32_t offset) override;
  void write32(uint32_t offset, uint32_t value) override;

  // The next run of the show (from its start-up on) shows nothing before `start`: the frames are
  // flipped and counted but reach neither the sink nor the window. With `loadingScreen`, the
  // start-up's own frames are shown all the same.
  void showFrom(const StartPoint& start, bool loadingScreen);
  // Shows nothing until the next showFrom: the end of a run that a jump leaves.
  void hideUntilNextRun();
  bool showing() const { return showing_; }
  // Board::frameWanted for this run: every frame but those a catch-up passes over unread.
  bool frameWanted() const;
  const StartPoint& startPoint() const { return start_; }  // of the run, while it waits for it

  long frameNumber() const { return frames_; }  // flips so far, shown or not: the last frame's number
  long framesShown() const { return shown_; }
  // The display page the RGB-layer registers name (rows of 640 bytes), or null if they name
  // nothing inside the display window.
  const uint16_t* shownPage() const;

 protected:
  // The first frame to show has been flipped (after frames that were not shown): a board that
  // played them in lock-step goes on in real time from here.
  virtual void startedShowing() {}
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
  long shown_ = 0;
  StartPoint start_;
  bool waiting_ = false;        // for start_: nothing shown yet
  bool loadingScreen_ = false;  // while waiting, the start-up's frames are shown
  bool showing_ = true;         // the last flip was shown
  bool decoderRunning_ = false;
  std::atomic<uint16_t> regs_[REGISTER_WINDOW_BYTES / 2] = {};
};

// The sync signal of the lock-step boards (headless, web): low between syncs and high for a moment
// at each. A read returns the level now; then time moves on to the level's next change, through
// the board's verticalSync at each falling read, since a polling loop would only read again. So
// each wait sees exactly one sync, whichever way it waits.
class LockStepRegisters : public RegisterModel {
 public:
  using RegisterModel::RegisterModel;

 protected:
  virtual void verticalSync() = 0;  // one frame of the board's time passes

 private:
  bool readSync() final;
  bool level_ = false;
};

// Receives every displayed frame (one per page flip): captures, trace, window.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void frameShown(long frame, const uint16_t* page) = 0;  // page may be null: black
};
