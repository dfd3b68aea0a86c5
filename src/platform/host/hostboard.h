// The host board: an SDL2 window that shows the displayed page at each vertical sync of a 60 Hz
// monotonic clock, keyboard and gamepad for the buttons, the host sound device, agents as threads.
// All SDL video and input calls happen on the main thread, inside register reads.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "board/board.h"
#include "platform/agents.h"
#include "platform/boardsettings.h"
#include "platform/picturedelay.h"
#include "platform/registermodel.h"
#include "platform/seekbar.h"
#include "platform/softenflashes.h"
#include "platform/sound/catchupsound.h"

// SDL's types by name only: SDL's headers are seen by the host board's own files alone.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_KeyboardEvent;
union SDL_Event;
struct _SDL_GameController;  // SDL_GameController

class HostBoard : public Board {
 public:
  HostBoard(const HostSettings& settings, FrameSink* sink);
  ~HostBoard() override;

  // Opens the window; false with a one-line message when there is no display.
  bool open(std::string& error);

  RegisterBus& registers() override { return registers_; }
  uint8_t* displayWindow() override { return display_.get(); }
  uint8_t* coprocessorWindow() override { return coprocessor_.get(); }
  SoundDevice* openSound(const char* path) override;
  bool startAgent(AgentId id, AgentStep step) override;
  void stopAgent(AgentId id) override;
  void stopAgents();  // every agent, as at the end of the run
  // The agents of the board whose agents run, if any: for the front end to call before exit
  // handlers tear down what they use (exit() in the middle of the run: Xlib calls it when the X
  // server goes away).
  static void stopRunningAgents();
  void sleepMilliseconds(unsigned ms) override;
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}
  bool frameWanted() override { return registers_.frameWanted(); }

  // The next run of the show shows the frames from `start` on (and with `loadingScreen`, the
  // start-up's). Up to there it runs on the headless board's lock-step clock, agents and
  // sound device, shown at most the loading screen; at the first frame shown it goes on in
  // real time with the real sound device. Call it before each run, with no agent running.
  void beginRun(const StartPoint& start, bool loadingScreen);
  // A key asked for a jump (1-9, 0, Home): it ended the run as START would, and the next run
  // should start here. False when the run ended otherwise.
  bool takeJump(StartPoint& start);

 private:
  using Clock = std::chrono::steady_clock;

  class Registers : public RegisterModel {
   public:
    Registers(HostBoard& board, FrameSink* sink, long frameLimit);

   protected:
    void startedShowing() override { board_.goLive(); }
    bool readSync() override;
    uint32_t heldButtons() override;
    void pageShown(const uint16_t* page) override;

   private:
    friend class HostBoard;
    HostBoard& board_;
    bool level_ = false;      // lock-step: the level the next read returns
    long reportedSync_ = -1;  // the last sync whose high level a read returned
    bool lastRead_ = false;
  };

  struct Agent {
    std::thread thread;
    std::atomic<bool> running{false};
  };

  Clock::time_point syncTime(long k) const;
  long syncIndex(Clock::time_point t) const;
  void catchUp(long sync);  // shows the page and handles events once per sync
  void handleEvents();
  void handleKey(const SDL_KeyboardEvent& key);
  void show();
  void advancePictures(int64_t now);
  const uint16_t* displayedPicture() const;
  void toggleSoftening();
  void toggleFullscreen();
  void screenshot();
  void holdWhilePaused();
  void showTitle();
  int64_t heardPosition() const;
  void reportLead() const;
  void lockStepSync();
  void goLive();
  void jump(const StartPoint& start);
  void pointer(const SDL_Event& e);
  void drawSeekBar();

  std::unique_ptr<uint8_t[]> display_;
  std::unique_ptr<uint8_t[]> coprocessor_;
  Registers registers_;
  HostSettings settings_;
  std::unique_ptr<PictureDelay> pictures_;   // the frames flipped, each shown when its sound is heard
  std::unique_ptr<FlashSoftener> softener_;  // the softened view of pictures_' frames (F toggles it)
  bool softened_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  _SDL_GameController* pads_[4] = {};
  bool sdlStarted_ = false;
  bool ran_ = false;           // a show began: there is a lead to report
  bool startLatched_ = false;  // START pressed (or the window closed) at any time: the show ends
  bool paused_ = false;        // Space: the next vertical-sync wait holds until Space again
  Clock::time_point start_;
  long shownSync_ = -1;
  int64_t drawWait_ = 0;  // microseconds after that sync the frame being drawn began
  Clock::time_point lastEvents_;
  int screenshots_ = 0;
  Agent agents_[AGENT_COUNT];
  // Catching up: the lock-step clock's agents and sound device, until the first frame shown.
  bool lockStep_ = false;
  CooperativeAgents cooperative_;
  CatchUpSound catchUpSound_;
  Clock::time_point lockStepShown_;  // when the window last showed a lock-step frame
  Clock::time_point lastTitle_;
  SeekBar seekBar_;
  bool seekBarDrawn_ = false;
  bool jumpPending_ = false;
  StartPoint jump_;
};
