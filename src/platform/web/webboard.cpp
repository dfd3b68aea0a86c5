#include "platform/web/webboard.h"

#include "platform/sound/virtualsound.h"
#include "platform/web/websound.h"
#include "script/timeline.h"

// Provided by the page (web.js): the show's stack is unwound until the page calls back, on the
// next animation frame (real time) or at once after pending browser work (lock-step). While
// frames are not shown, catchUp is how far the catch-up has come (per mille of the music up to
// the start point), and the page yields only now and then; otherwise it is -1.
extern "C" void webWaitForFrame(int catchUp);

namespace {
// The boards' windows: static, so the page's memory holds them from the start.
uint8_t displayMemory[DISPLAY_WINDOW_BYTES];
uint8_t coprocessorMemory[COPROCESSOR_WINDOW_BYTES];
}  // namespace

WebBoard::WebBoard(WebMode mode, long frameLimit, FrameSink* sink) : mode_(mode), registers_(*this, sink, frameLimit) {}

uint8_t* WebBoard::displayWindow() { return displayMemory; }
uint8_t* WebBoard::coprocessorWindow() { return coprocessorMemory; }

SoundDevice* WebBoard::openSound(const char*) {
  if (mode_ == WEB_LOCK_STEP) return openVirtualSound();
  return catchingUp_ ? catchUpSound_.open() : openWebSound();
}

void WebBoard::beginRun(const StartPoint& start, bool loadingScreen) {
  start_ = start;
  registers_.showFrom(start, loadingScreen);
  catchingUp_ = mode_ == WEB_REAL_TIME && start.kind != StartPoint::SHOW_START;
}

// The first frame shown of a real-time run that caught up: the web sound device plays on from
// where the lock-step device was.
void WebBoard::goLive() {
  if (!catchingUp_) return;
  catchingUp_ = false;
  if (catchUpSound_.isOpen()) catchUpSound_.goLive(openWebSound());
}

void WebBoard::setButton(ButtonState button, bool held) {
  held_ = held ? held_ | button : held_ & ~button;
  if (held) tapped_ |= button;
}

// The frame since the last sync has read the buttons twice (as the frame loop reads them), so
// what was tapped then has been seen.
void WebBoard::verticalSync() {
  tapped_ = 0;
  if (mode_ == WEB_LOCK_STEP || catchingUp_) virtualSoundPlayFrame();
  webWaitForFrame(registers_.showing() ? -1 : startPointProgress(start_));
  agents_.runUntilIdle();
}

bool WebBoard::animationFrame(int64_t now, int64_t heard) {
  frameTime_ = now;
  pictures_.soundHeard(now, heard);
  return pictures_.advance(now);
}

void WebBoard::Registers::pageShown(const uint16_t* page) {
  if (board_.mode_ == WEB_REAL_TIME) board_.pictures_.flipped(page, timelinePosition(), board_.frameTime_);
}

WebBoard::Registers::Registers(WebBoard& board, FrameSink* sink, long frameLimit)
    : LockStepRegisters(board, displayMemory, sink, frameLimit), board_(board) {}
