// The headless board: no window, no sound card, a lock-step clock. One displayed frame per 1/60 s
// of virtual time; the agents run cooperatively at each vertical sync, so two runs with the same
// options are identical, frame for frame.
#pragma once

#include <memory>
#include <vector>

#include "board/board.h"
#include "platform/agents.h"
#include "platform/boardsettings.h"
#include "platform/registermodel.h"
#include "platform/sound/virtualsound.h"

class HeadlessBoard : public Board {
 public:
  HeadlessBoard(const HeadlessSettings& settings, FrameSink* sink);
  ~HeadlessBoard() override;

  RegisterBus& registers() override { return registers_; }
  uint8_t* displayWindow() override { return display_.get(); }
  uint8_t* coprocessorWindow() override { return coprocessor_.get(); }
  SoundDevice* openSound(const char* path) override;
  bool startAgent(AgentId id, AgentStep step) override;
  void stopAgent(AgentId id) override;
  void sleepMilliseconds(unsigned ms) override;
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}

  long virtualFrames() const { return syncs_; }  // vertical syncs so far
  // The next run of the show shows (and keeps the sound of) the frames from `start` on; its
  // start-up's frames are not shown, whatever `loadingScreen` says.
  void beginRun(const StartPoint& start, bool loadingScreen = false);
  bool frameWanted() override { return registers_.frameWanted(); }
  bool takeJump(StartPoint&) const { return false; }  // no keys here
  void finish();  // closes the virtual sound device and completes its WAV, if one is recorded

 private:
  class Registers : public LockStepRegisters {
   public:
    Registers(HeadlessBoard& board, FrameSink* sink, long frameLimit);

   protected:
    void startedShowing() override { keepVirtualSound(true); }
    void verticalSync() override { board_.verticalSync(); }
    uint32_t heldButtons() override;

   private:
    HeadlessBoard& board_;
  };

  void verticalSync();
  void holdIfPaused();

  std::unique_ptr<uint8_t[]> display_;
  std::unique_ptr<uint8_t[]> coprocessor_;
  Registers registers_;
  std::vector<ButtonHold> holds_;
  std::vector<PauseRequest> pauses_;  // those not yet held
  CooperativeAgents agents_;
  bool soundOpen_ = false;
  long syncs_ = 0;
};
