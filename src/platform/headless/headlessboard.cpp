#include "platform/headless/headlessboard.h"

#include "platform/stop.h"

HeadlessBoard::HeadlessBoard(const HeadlessSettings& settings, FrameSink* sink)
    : display_(new uint8_t[DISPLAY_WINDOW_BYTES]()),
      coprocessor_(new uint8_t[COPROCESSOR_WINDOW_BYTES]()),
      registers_(*this, sink, settings.frames),
      holds_(settings.holds),
      pauses_(settings.pauses) {}

HeadlessBoard::~HeadlessBoard() { finish(); }

SoundDevice* HeadlessBoard::openSound(const char*) {
  soundOpen_ = true;
  return openVirtualSound();
}

void HeadlessBoard::beginRun(const StartPoint& start, bool) {
  registers_.showFrom(start, false);
  keepVirtualSound(start.kind == StartPoint::SHOW_START);
}

bool HeadlessBoard::startAgent(AgentId id, AgentStep step) {
  agents_.start(id, step);
  return true;
}

void HeadlessBoard::stopAgent(AgentId id) { agents_.stop(id); }

void HeadlessBoard::sleepMilliseconds(unsigned) { agents_.runUntilIdle(); }

void HeadlessBoard::finish() {
  keepVirtualSound(true);
  if (soundOpen_) closeVirtualSound();
  soundOpen_ = false;
  recordVirtualSound(nullptr);  // the WAV, if any, belongs to the captures
}

void HeadlessBoard::verticalSync() {
  holdIfPaused();
  ++syncs_;
  virtualSoundPlayFrame();
  agents_.runUntilIdle();
}

// A pause, as Space makes one in a window: the vertical-sync wait holds for the requested syncs
// while the agents run on and the sound device plays nothing, so the show does not move.
void HeadlessBoard::holdIfPaused() {
  for (auto p = pauses_.begin(); p != pauses_.end();) {
    if (registers_.frameNumber() < p->afterFrame) {
      ++p;
      continue;
    }
    for (long k = 0; k < p->syncs && !stopRequested(); ++k) {  // a signal ends a long pause too
      ++syncs_;
      agents_.runUntilIdle();
    }
    p = pauses_.erase(p);
  }
}

HeadlessBoard::Registers::Registers(HeadlessBoard& board, FrameSink* sink, long frameLimit)
    : LockStepRegisters(board, board.display_.get(), sink, frameLimit), board_(board) {}

uint32_t HeadlessBoard::Registers::heldButtons() {
  uint32_t held = 0;
  const long shown = frameNumber();
  for (const ButtonHold& h : board_.holds_) {
    if (shown >= h.from && shown <= h.to) held |= h.button;
  }
  return held;
}
