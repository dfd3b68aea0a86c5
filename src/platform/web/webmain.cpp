// The web page's entry: runs the show on the web board, hands every displayed frame to the page
// (its pixels for the canvas and its trace line) and lets the page's keys and audio callback
// reach the board. The page (page.js) calls these functions by name.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/picture.h"
#include "platform/traceline.h"
#include "platform/web/webboard.h"
#include "platform/web/websound.h"
#include "runtime/entry.h"
#include "script/demostate.h"
#include "script/timeline.h"

// Provided by the page (web.js): draws the RGBA picture and reports the frame's trace line.
extern "C" void webFrameShown(long frame, const uint8_t* rgba, size_t bytes, const char* traceLine);

namespace {

// The displayed picture widened to RGBA for the canvas's ImageData, as the screenshots widen it.
class CanvasSink : public FrameSink {
 public:
  void frameShown(long frame, const uint16_t* page) override {
    uint8_t* p = rgba_;
    for (int y = 0; y < PICTURE_HEIGHT; ++y) {
      for (int x = 0; x < PICTURE_WIDTH; ++x, p += 4) {
        widenPixel(picturePixel(page, x, y), p);
        p[3] = 255;
      }
    }
    char line[TRACE_LINE_BYTES];
    formatTraceLine(line, frame, timelinePosition(), demoState.part, demoState.cue, pictureHash(page));
    webFrameShown(frame, rgba_, sizeof rgba_, line);
  }

 private:
  uint8_t rgba_[PICTURE_WIDTH * PICTURE_HEIGHT * 4];
};

CanvasSink canvas;
WebBoard* running = nullptr;  // the board while the show runs
int16_t audioBlock[WEB_AUDIO_BLOCK_SAMPLES];

// The page's names for the buttons it has keys for.
enum WebButton { WEB_START = 0, WEB_VOLUP = 1, WEB_VOLDOWN = 2 };

}  // namespace

extern "C" {

// Runs the whole show once (a page runs a fresh instance to play again or to jump). lockStep:
// the deterministic mode; frameLimit 0 for the whole show; start: where it starts to show, as
// --start takes it ("part6", "83.5"; anything else is the start of the show); loadingScreen:
// the start-up's frames show before the catch-up. Returns 1 when the show ended by itself, 0 on
// START.
EMSCRIPTEN_KEEPALIVE int webRun(int lockStep, int frameLimit, const char* start, int loadingScreen) {
  static WebBoard web(lockStep ? WEB_LOCK_STEP : WEB_REAL_TIME, frameLimit, &canvas);
  StartPoint from;
  std::string reason;
  if (!parseStartPoint(start, from, reason)) from = StartPoint{};
  web.beginRun(from, loadingScreen != 0);
  running = &web;
  setBoard(&web);
  runShow();
  setBoard(nullptr);
  running = nullptr;
  return demoState.finished;
}

EMSCRIPTEN_KEEPALIVE void webButton(int button, int held) {
  if (!running) return;
  const ButtonState bits[] = {BUTTON_START, BUTTON_VOLUP, BUTTON_VOLDOWN};
  if (button >= WEB_START && button <= WEB_VOLDOWN) running->setButton(bits[button], held != 0);
}

EMSCRIPTEN_KEEPALIVE int webAudioBlockFrames() { return WEB_AUDIO_BLOCK_FRAMES; }
EMSCRIPTEN_KEEPALIVE const int16_t* webAudioBlock() { return audioBlock; }

// The audio callback's turn: the agents top the sound device up, then it gives one block.
// Returns the stereo frames of music in it (the rest is silence).
EMSCRIPTEN_KEEPALIVE int webAudioRender() {
  if (running && !running->catchingUp()) running->runAgents();  // catching up: lock-step only
  return takeWebSoundBlock(audioBlock);
}

}  // extern "C"
