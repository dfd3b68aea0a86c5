// The web page's entry: runs the show on the web board, hands every displayed frame to the page
// (its trace line, and its pixels for the canvas: at the flip in lock-step, in real time when
// its sound is heard) and lets the page's keys, animation frames and audio callback reach the
// board. The page (page.js) calls these functions by name.
#include <emscripten/emscripten.h>

#include <string>

#include "main/entry.h"
#include "platform/picture.h"
#include "platform/softenflashes.h"
#include "platform/traceline.h"
#include "platform/web/webboard.h"
#include "platform/web/websound.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/timeline.h"

// Provided by the page (web.js): reports the frame's trace line, and draws the RGBA picture
// unless it is null (bytes 0).
extern "C" void webFrameShown(long frame, const uint8_t* rgba, size_t bytes, const char* traceLine);

namespace {

uint8_t rgba[PICTURE_WIDTH * PICTURE_HEIGHT * 4];
FlashSoftener softener;
bool softened = false;  // the softened view, as the page asks (webSoftenFlashes)

// The picture widened to RGBA for the canvas's ImageData, as the screenshots widen it: each new
// picture to show once, through the softened view when it is on. Anything drawn over the
// picture goes after this.
void widenPicture(const uint16_t* shown) {
  const uint16_t* page = softened ? softener.soften(shown) : shown;
  uint8_t* p = rgba;
  for (int y = 0; y < PICTURE_HEIGHT; ++y) {
    for (int x = 0; x < PICTURE_WIDTH; ++x, p += 4) {
      widenPixel(picturePixel(page, x, y), p);
      p[3] = 255;
    }
  }
}

class CanvasSink : public FrameSink {
 public:
  bool drawAtFlip = true;

  void frameShown(long frame, const uint16_t* page) override {
    if (drawAtFlip) widenPicture(page);
    char line[TRACE_LINE_BYTES];
    formatTraceLine(line, frame, timelinePosition(), demoState.part, demoState.cue, pictureHash(page));
    webFrameShown(frame, drawAtFlip ? rgba : nullptr, drawAtFlip ? sizeof rgba : 0, line);
  }
};

CanvasSink canvas;
WebBoard* played = nullptr;   // the board of the run, kept for the frames still to be shown after it
WebBoard* running = nullptr;  // the board while the show runs
int16_t audioBlock[WEB_AUDIO_BLOCK_SAMPLES];
int32_t audioBlockStart = 0;  // the music position of the block's first sample
constexpr int32_t NO_POSITION = INT32_MIN;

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
  canvas.drawAtFlip = lockStep != 0;
  played = running = &web;
  setBoard(&web);
  runShow();
  setBoard(nullptr);
  running = nullptr;
  played->pictures().flush();
  return demoState.finished;
}

// Real time, at each animation frame (nowMillis on the page's clock; heard, if hasHeard, the
// music position heard then). Returns the bytes of the new picture that waits in webPicture()
// when there is one, else 0.
EMSCRIPTEN_KEEPALIVE int webAnimationFrame(int nowMillis, int heard, int hasHeard) {
  if (!played || !played->animationFrame(nowMillis * int64_t{1000}, hasHeard ? heard : NOTHING_HEARD)) return 0;
  widenPicture(played->pictures().shown());
  return sizeof rgba;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* webPicture() { return rgba; }

// Real time: how long (milliseconds) after this animation frame the show should draw its next
// frame, so that the frame falls due on an animation frame; webDrawing then says when it began.
EMSCRIPTEN_KEEPALIVE int webDrawWait() {
  return played ? static_cast<int>((played->pictures().drawWait() + 500) / 1000) : 0;
}
EMSCRIPTEN_KEEPALIVE void webDrawing(int nowMillis) {
  if (played) played->drawing(nowMillis * int64_t{1000});
}

// The page was paused for that long: the frames waiting wait that much longer.
EMSCRIPTEN_KEEPALIVE void webPaused(int millis) {
  if (played) played->pictures().paused(millis * int64_t{1000});
}

// The lead of the pictures over their sound (field 0: frames measured, 1: median, 2: worst, in
// microseconds, 3: frames left out after a missed display frame), as shown (shown 1) or as they
// would be shown at their flips (shown 0).
EMSCRIPTEN_KEEPALIVE int webLead(int shown, int field) {
  if (!played) return 0;
  const LeadFigures f = shown ? played->pictures().shownLead() : played->pictures().flipLead();
  const int64_t values[] = {f.frames, f.medianMicros, f.worstMicros, f.late};
  return field >= 0 && field <= 3 ? static_cast<int>(values[field]) : 0;
}

EMSCRIPTEN_KEEPALIVE void webButton(int button, int held) {
  if (!running) return;
  const ButtonState bits[] = {BUTTON_START, BUTTON_VOLUP, BUTTON_VOLDOWN};
  if (button >= WEB_START && button <= WEB_VOLDOWN) running->setButton(bits[button], held != 0);
}

// The softened view on (1) or off (0), for the pictures from the next one on.
EMSCRIPTEN_KEEPALIVE void webSoftenFlashes(int on) { softened = on != 0; }

// Why `start` (as the address gives it) names no moment of the show, or "" when it does.
EMSCRIPTEN_KEEPALIVE const char* webStartProblem(const char* start) {
  static std::string reason;
  StartPoint ignored;
  reason.clear();
  if (start[0] != 0 && !parseStartPoint(start, ignored, reason) && reason.empty()) reason = "no such moment";
  return reason.c_str();
}

EMSCRIPTEN_KEEPALIVE int webAudioBlockFrames() { return WEB_AUDIO_BLOCK_FRAMES; }
EMSCRIPTEN_KEEPALIVE const int16_t* webAudioBlock() { return audioBlock; }

// The audio callback's turn: the agents top the sound device up, then it gives one block.
// Returns the stereo frames of music in it (the rest is silence); webAudioBlockStart() is then
// the music position of its first sample (INT32_MIN while the device is closed).
EMSCRIPTEN_KEEPALIVE int webAudioRender() {
  if (running && !running->catchingUp()) running->runAgents();  // catching up: lock-step only
  const int64_t start = heardMusicPosition(webSoundQueuedBytes);
  audioBlockStart = start == NOTHING_HEARD ? NO_POSITION : static_cast<int32_t>(start);
  return takeWebSoundBlock(audioBlock);
}
EMSCRIPTEN_KEEPALIVE int webAudioBlockStart() { return audioBlockStart; }

// For the seek bar: where part p (0 to 10) starts on the music clock, and where the music ends.
EMSCRIPTEN_KEEPALIVE int webPartStart(int part) {
  return part >= 0 && part < PART_COUNT ? static_cast<int>(partStart(part)) : 0;
}
EMSCRIPTEN_KEEPALIVE int webMusicEnd() { return static_cast<int>(partScripts[PART_COUNT - 1].end); }

}  // extern "C"
