#include "platform/headless/headlessboard.h"

#include "platform/headless/virtualsound.h"

namespace {
// Enough for any real amount of work between two frames; only a step that never idles reaches it.
constexpr int MAX_AGENT_PASSES = 1000000;
}  // namespace

HeadlessBoard::HeadlessBoard(const Options& options, FrameSink* sink)
    : display_(new uint8_t[DISPLAY_WINDOW_BYTES]()),
      coprocessor_(new uint8_t[COPROCESSOR_WINDOW_BYTES]()),
      registers_(*this, sink, options.frames),
      holds_(options.holds) {}

HeadlessBoard::~HeadlessBoard() { finish(); }

SoundDevice* HeadlessBoard::openSound(const char*) {
  soundOpen_ = true;
  soundOpenedAt_ = syncs_;
  return openVirtualSound();
}

void HeadlessBoard::startAgent(AgentId id, AgentStep step) {
  if (agents_[id]) return;
  agents_[id] = step;
  runAgents();  // its first steps happen at once, as a thread would start at once
}

void HeadlessBoard::stopAgent(AgentId id) { agents_[id] = nullptr; }

void HeadlessBoard::sleepMilliseconds(unsigned) { runAgents(); }

void HeadlessBoard::finish() {
  if (soundOpen_) closeVirtualSound();
  soundOpen_ = false;
  recordVirtualSound(nullptr);  // the WAV, if any, belongs to the captures
}

// Round-robin until no agent has anything to do. Steps that start or stop agents (the audio
// thread releasing the co-processor) change the set in place; a call from inside a step returns
// at once, and the outer loop picks the change up.
void HeadlessBoard::runAgents() {
  if (stepping_) return;
  stepping_ = true;
  for (int pass = 0; pass < MAX_AGENT_PASSES; ++pass) {
    bool busy = false;
    for (AgentStep& step : agents_) {
      if (step && step()) busy = true;
    }
    if (!busy) break;
  }
  stepping_ = false;
}

void HeadlessBoard::verticalSync() {
  ++syncs_;
  virtualSoundPlayFrame();
  runAgents();
}

HeadlessBoard::Registers::Registers(HeadlessBoard& board, FrameSink* sink, long frameLimit)
    : RegisterModel(board, board.display_.get(), sink, frameLimit), board_(board) {}

// The signal is low between syncs and high for a moment at each. A read returns the level now;
// then virtual time moves on to the level's next change, since a polling loop would only read
// again. So each wait sees exactly one sync, whichever way it waits.
bool HeadlessBoard::Registers::readSync() {
  const bool now = level_;
  if (!now) board_.verticalSync();
  level_ = !now;
  return now;
}

uint32_t HeadlessBoard::Registers::heldButtons() {
  uint32_t held = 0;
  const long shown = framesShown();
  for (const ButtonHold& h : board_.holds_) {
    if (shown >= h.from && shown <= h.to) held |= h.button;
  }
  return held;
}
