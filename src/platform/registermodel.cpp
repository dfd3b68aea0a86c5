/*
 * Keeps the registers as an array of 16-bit words and adds side effects to a few of them. Sync and
 * button reads are worked out at the moment of the read, while a write may start or stop the
 * decoder agent or complete a page flip. Each flip is counted, then tested against the run's start
 * point, and only a shown one goes on to pageShown and the sink.
 */
#include "platform/registermodel.h"

#include "audio/decoder.h"
#include "hardware/hardware.h"
#include "platform/stop.h"
#include "script/demostate.h"
#include "script/timeline.h"

RegisterModel::RegisterModel(Board& board, const uint8_t* displayWindow, FrameSink* sink, long frameLimit)
    : board_(board), display_(displayWindow), sink_(sink), frameLimit_(frameLimit) {
  regs_[REG_GPIO_B / 2] = 0;
}

uint16_t RegisterModel::read16(uint32_t offset) {
  // Drops the lowest bit and all above bit 15, so 0x10003 reads the word at 0x0002.
  offset &= 0xFFFE;
  switch (offset) {
    case REG_CLOCK_STATUS:  // a clock change is always done
      return regs_[offset / 2].load(std::memory_order_relaxed) & ~CLOCK_CHANGING;
    case REG_GPIO_B: return readSync() ? VSYNC_BIT : 0;
    case REG_GPIO_C:
    case REG_GPIO_D: {
      uint32_t held = heldButtons();
      if (frameLimit_ > 0 && shown_ >= frameLimit_) held |= BUTTON_START;
      if (stopRequested()) held |= BUTTON_START;  // a signal or a failed output ends the run as START
      const uint32_t port = offset == REG_GPIO_C ? held & 0xFFFF : held >> 16;
      return static_cast<uint16_t>(~port);  // active low
    }
    default: return regs_[offset / 2].load(std::memory_order_relaxed);
  }
}

void RegisterModel::write16(uint32_t offset, uint16_t value) {
  offset &= 0xFFFE;
  regs_[offset / 2].store(value, std::memory_order_relaxed);
  if (offset == REG_RGB_EVEN_HIGH) {
    pageFlipped();  // the last of a flip's four writes
  } else if (offset == REG_COPROCESSOR_RESET) {
    // Only a change of the run bit acts: repeating the same value neither resets nor restarts the
    // decoder.
    const bool run = !(value & COPROCESSOR_HELD);
    if (run && !decoderRunning_) {
      decoderRunning_ = true;
      resetDecoder();  // as the co-processor starts its freshly loaded firmware
      board_.startAgent(AGENT_DECODER, decoderStep);
    } else if (!run && decoderRunning_) {
      decoderRunning_ = false;
      board_.stopAgent(AGENT_DECODER);
    }
  }
}

uint32_t RegisterModel::read32(uint32_t offset) {
  return read16(offset) | static_cast<uint32_t>(read16(offset + 2)) << 16;
}

// Low half first: if the high half completes a flip, the low half is already stored when the page
// address is read.
void RegisterModel::write32(uint32_t offset, uint32_t value) {
  write16(offset, static_cast<uint16_t>(value));
  write16(offset + 2, static_cast<uint16_t>(value >> 16));
}

const uint16_t* RegisterModel::shownPage() const {
  const uint32_t address =
      static_cast<uint32_t>(regs_[REG_RGB_ODD_HIGH / 2].load()) << 16 | regs_[REG_RGB_ODD_LOW / 2].load();
  const uint32_t offset = address - DISPLAY_WINDOW_PHYSICAL;  // wraps far out of range if below
  // The whole page must fit in the window, and an odd offset cannot be a pixel's address.
  if (offset % 2 != 0 || offset > DISPLAY_WINDOW_BYTES - PAGE_BYTES) return nullptr;
  return reinterpret_cast<const uint16_t*>(display_ + offset);
}

void RegisterModel::showFrom(const StartPoint& start, bool loadingScreen) {
  start_ = start;
  waiting_ = start.kind != StartPoint::SHOW_START;
  loadingScreen_ = loadingScreen;
  showing_ = !waiting_ || loadingScreen;
  setDecoderSkip(startPointUnheard(start));
}

bool RegisterModel::frameWanted() const {
  if (!waiting_ || start_.kind == StartPoint::SHOW_START) return true;
  return (loadingScreen_ && demoState.part == 0) || startPointWants(start_);
}

void RegisterModel::hideUntilNextRun() {
  start_ = StartPoint{};
  waiting_ = true;
  loadingScreen_ = false;
  showing_ = false;
}

void RegisterModel::pageFlipped() {
  ++frames_;
  // A wait with kind SHOW_START cannot end here; it lasts until showFrom. The flip that reaches
  // the start point is itself shown.
  if (waiting_ && start_.kind != StartPoint::SHOW_START && startPointReached(start_)) {
    waiting_ = false;
    showing_ = true;
    startedShowing();
  } else if (waiting_) {
    // The loading screen is the frames before the timeline's first step.
    showing_ = loadingScreen_ && timelinePart() == 0;
  }
  if (!showing_) return;
  ++shown_;
  pageShown(shownPage());
  // Past the limit pageShown still runs but the sink gets nothing. Hidden flips count in the
  // number: after 500 of them the first shown frame is 501.
  if (sink_ && (frameLimit_ <= 0 || shown_ <= frameLimit_)) sink_->frameShown(frames_, shownPage());
}

// Successive reads give low, high, low, high, with one verticalSync inside each low read.
bool LockStepRegisters::readSync() {
  const bool now = level_;
  if (!now) verticalSync();
  level_ = !now;
  return now;
}
