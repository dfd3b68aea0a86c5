// The web board: the browser's frames for the vertical sync, a <canvas> for the display (through
// the page's frame sink) and Web Audio for the sound device. The browser has no threads to give
// the agents, so they run cooperatively, as on the headless board: at every vertical sync, and
// whenever the page's audio callback wants samples.
//
// Real time: each vertical sync waits for the browser's next animation frame. The show keeps its
// own loops; Asyncify unwinds its stack into the browser at that wait and rewinds it there on
// the next frame. Lock-step: the headless board's clock (one frame per 1/60 s of virtual time,
// the virtual sound device), with a short yield to the browser at each sync so the page stays
// responsive and draws.
#pragma once

#include "board/board.h"
#include "hardware/hardware.h"
#include "platform/agents.h"
#include "platform/picturedelay.h"
#include "platform/registermodel.h"
#include "platform/sound/catchupsound.h"

enum WebMode { WEB_REAL_TIME, WEB_LOCK_STEP };

class WebBoard : public Board {
 public:
  // frameLimit 0: no limit (see RegisterModel).
  WebBoard(WebMode mode, long frameLimit, FrameSink* sink);

  RegisterBus& registers() override { return registers_; }
  uint8_t* displayWindow() override;
  uint8_t* coprocessorWindow() override;
  SoundDevice* openSound(const char* path) override;
  bool startAgent(AgentId id, AgentStep step) override {
    agents_.start(id, step);
    return true;
  }
  void stopAgent(AgentId id) override { agents_.stop(id); }
  void sleepMilliseconds(unsigned) override { agents_.runUntilIdle(); }
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}
  bool frameWanted() override { return registers_.frameWanted(); }

  // The page's keys and its audio callback, called while the show waits for a frame. A key
  // pressed and released within one frame still reads as held for that frame.
  void setButton(ButtonState button, bool held);
  void runAgents() { agents_.runUntilIdle(); }

  // The run shows the frames from `start` on (with `loadingScreen`, the start-up's too). In real
  // time it runs up to there on the lock-step clock and sound device, and goes on in real time
  // from the first frame shown. Call it before the run.
  void beginRun(const StartPoint& start, bool loadingScreen);
  bool catchingUp() const { return catchingUp_; }
  // Real time: the page's animation frame at `now` (microseconds) with the sound heard at
  // `heard`; the frames flipped until the next one count from it. True when the picture to show
  // has changed.
  bool animationFrame(int64_t now, int64_t heard);
  // Real time: the show draws its next frame from `now` on, a moment after the animation frame
  // when the picture delay asked for that (PictureDelay::drawWait).
  void drawing(int64_t now) { frameTime_ = now; }
  PictureDelay& pictures() { return pictures_; }

 private:
  // As the headless board's; the sync itself is the browser's frame.
  class Registers : public LockStepRegisters {
   public:
    Registers(WebBoard& board, FrameSink* sink, long frameLimit);

   protected:
    void startedShowing() override { board_.goLive(); }
    void verticalSync() override { board_.verticalSync(); }
    uint32_t heldButtons() override { return board_.held_ | board_.tapped_; }
    void pageShown(const uint16_t* page) override;

   private:
    WebBoard& board_;
  };

  void verticalSync();
  void goLive();

  WebMode mode_;
  bool catchingUp_ = false;  // real time, before the first frame shown: on the lock-step clock
  StartPoint start_;
  CatchUpSound catchUpSound_;
  Registers registers_;
  CooperativeAgents agents_;
  uint32_t held_ = 0;
  uint32_t tapped_ = 0;  // pressed since the last vertical sync
  int64_t frameTime_ = 0;
  PictureDelay pictures_;
};
