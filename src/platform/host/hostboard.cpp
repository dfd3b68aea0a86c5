#include "platform/host/hostboard.h"

#include <SDL.h>

#include <cstdio>
#include <system_error>

#include "hardware/hardware.h"
#include "platform/host/hostsound.h"
#include "platform/sound/virtualsound.h"
#include "platform/stop.h"
#include "script/timeline.h"

extern const char* const afterglowVersion;

namespace {

constexpr long long SYNC_NANOS_PER_SECOND = 1000000000;
constexpr long long SYNCS_PER_SECOND = 60;
constexpr std::chrono::microseconds SYNC_PULSE{1200};  // about the length of the vertical blank
constexpr std::chrono::milliseconds EVENT_INTERVAL{4};
constexpr std::chrono::milliseconds PAUSED_EVENT_INTERVAL{10};
constexpr std::chrono::milliseconds CATCH_UP_NOTE_AFTER{500};
constexpr std::chrono::milliseconds CATCH_UP_NOTE_EVERY{100};

// The board whose agents run.
HostBoard* runningBoard = nullptr;

int64_t micros(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

void agentLoop(std::atomic<bool>* running, AgentStep step) {
  while (running->load(std::memory_order_acquire)) {
    if (!step()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

HostBoard::HostBoard(const HostSettings& settings, FrameSink* sink)
    : display_(new uint8_t[DISPLAY_WINDOW_BYTES]()),
      coprocessor_(new uint8_t[COPROCESSOR_WINDOW_BYTES]()),
      registers_(*this, sink, settings.frames),
      settings_(settings),
      pictures_(new PictureDelay()),
      softener_(new FlashSoftener()),
      softened_(settings.softenFlashes) {}

HostBoard::~HostBoard() {
  stopAgents();
  if (settings_.syncReport && ran_) reportLead();  // nothing after a failed start
  if (runningBoard == this) runningBoard = nullptr;
  for (SDL_GameController* pad : pads_) {
    if (pad) SDL_GameControllerClose(pad);
  }
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_Quit();
}

bool HostBoard::open(std::string& error) {
  // Unless told otherwise, only drivers that can show a window: SDL's fallbacks (offscreen,
  // dummy) would play the show to nobody.
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    std::string drivers;
    if (SDL_getenv("DISPLAY")) drivers += "x11,";  // SDL's own preference over Wayland
    if (SDL_getenv("WAYLAND_DISPLAY")) drivers += "wayland,";
    drivers += "kmsdrm";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest neighbour
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("afterglow: no display (") + SDL_GetError() + "); use --headless to run without a window";
    return false;
  }
  sdlStarted_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
    std::fprintf(stderr, "afterglow: the '%s' video driver shows nothing; --headless runs without a window\n", driver);
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no gamepad support is no reason to stop
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Afterglow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             PICTURE_WIDTH * settings_.scale, PICTURE_HEIGHT * settings_.scale, flags);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, PICTURE_WIDTH,
                                 PICTURE_HEIGHT);
  if (!texture_) {
    error =
        std::string("afterglow: cannot open a window (") + SDL_GetError() + "); use --headless to run without a window";
    return false;
  }
  SDL_ShowCursor(settings_.fullscreen ? SDL_DISABLE : SDL_ENABLE);
  showTitle();
  start_ = Clock::now();
  lastEvents_ = start_;
  show();
  return true;
}

SoundDevice* HostBoard::openSound(const char*) {
  return lockStep_ ? catchUpSound_.open() : openHostSound(settings_.noSound);
}

void HostBoard::beginRun(const StartPoint& start, bool loadingScreen) {
  ran_ = true;
  registers_.showFrom(start, loadingScreen);
  lockStep_ = start.kind != StartPoint::SHOW_START;
  lockStepShown_ = Clock::now();
  registers_.level_ = false;
  pictures_->flush();  // what the last run left waiting is shown at once
  jumpPending_ = false;
  startLatched_ = false;
}

bool HostBoard::takeJump(StartPoint& start) {
  if (!jumpPending_) return false;
  start = jump_;
  return true;
}

void HostBoard::jump(const StartPoint& start) {
  jump_ = start;
  jumpPending_ = true;
  startLatched_ = true;
  registers_.hideUntilNextRun();  // the picture stays until the next run shows its first frame
}

// The first frame to show: from here on real time, with the agents as threads and the real
// sound device playing on from where the lock-step device was.
void HostBoard::goLive() {
  if (!lockStep_) return;
  lockStep_ = false;
  if (catchUpSound_.isOpen()) catchUpSound_.goLive(openHostSound(settings_.noSound));
  for (int id = 0; id < AGENT_COUNT; ++id) {
    const AgentStep step = cooperative_.step(static_cast<AgentId>(id));
    if (!step) continue;
    cooperative_.stop(static_cast<AgentId>(id));
    startAgent(static_cast<AgentId>(id), step);
  }
  showTitle();
  start_ = Clock::now();
  shownSync_ = -1;
  registers_.reportedSync_ = -1;
  registers_.lastRead_ = false;
}

void HostBoard::stopAgents() {
  for (int id = 0; id < AGENT_COUNT; ++id) stopAgent(static_cast<AgentId>(id));
}

void HostBoard::stopRunningAgents() {
  if (runningBoard) runningBoard->stopAgents();
}

bool HostBoard::startAgent(AgentId id, AgentStep step) {
  if (lockStep_) {
    cooperative_.start(id, step);
    return true;
  }
  runningBoard = this;
  Agent& a = agents_[id];
  if (a.running.load()) return true;
  if (a.thread.joinable()) a.thread.join();
  a.running.store(true, std::memory_order_release);
  try {
    a.thread = std::thread(agentLoop, &a.running, step);
  } catch (const std::system_error& e) {
    a.running.store(false);
    std::fprintf(stderr, "afterglow: cannot start a thread (%s); going on without it\n", e.what());
    return false;
  }
  return true;
}

void HostBoard::stopAgent(AgentId id) {
  cooperative_.stop(id);
  Agent& a = agents_[id];
  a.running.store(false, std::memory_order_release);
  if (!a.thread.joinable()) return;
  if (a.thread.get_id() == std::this_thread::get_id()) {
    a.thread.detach();  // an agent stopping itself: this step is its last
  } else {
    a.thread.join();
  }
}

void HostBoard::sleepMilliseconds(unsigned ms) {
  if (lockStep_) {
    cooperative_.runUntilIdle();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

HostBoard::Clock::time_point HostBoard::syncTime(long k) const {
  return start_ + std::chrono::nanoseconds(k * SYNC_NANOS_PER_SECOND / SYNCS_PER_SECOND);
}

long HostBoard::syncIndex(Clock::time_point t) const {
  const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t - start_).count();
  return static_cast<long>(ns * SYNCS_PER_SECOND / SYNC_NANOS_PER_SECOND);
}

void HostBoard::catchUp(long sync) {
  if (sync <= shownSync_) return;
  shownSync_ = sync;
  handleEvents();
  pictures_->soundHeard(micros(Clock::now()), heardPosition());
  advancePictures(micros(syncTime(sync)));
  show();
}

int64_t HostBoard::heardPosition() const { return heardMusicPosition(hostSoundUnheardBytes); }

void HostBoard::reportLead() const {
  const LeadFigures shown = pictures_->shownLead(), flipped = pictures_->flipLead();
  const auto ms = [](int64_t micros) { return static_cast<long long>(micros / 1000); };
  std::fprintf(stderr,
               "afterglow: the pictures came %lld ms before their sound (median), worst %lld ms, over %ld frames "
               "(and %ld after a missed display frame); shown as flipped: %lld ms, worst %lld ms\n",
               ms(shown.medianMicros), ms(shown.worstMicros), shown.frames, shown.late, ms(flipped.medianMicros),
               ms(flipped.worstMicros));
}

HostBoard::Registers::Registers(HostBoard& board, FrameSink* sink, long frameLimit)
    : RegisterModel(board, board.display_.get(), sink, frameLimit), board_(board) {}

void HostBoard::Registers::pageShown(const uint16_t* page) {
  // The frame counts from the sync it was drawn after (and the wait after it), so that frames
  // drawn faster or slower keep their places on the display's beat.
  HostBoard& b = board_;
  b.pictures_->soundHeard(micros(Clock::now()), b.heardPosition());
  b.pictures_->flipped(page, timelinePosition(), micros(b.syncTime(b.shownSync_)) + b.drawWait_);
}

// The signal is high for a short pulse at each sync of the 60 Hz clock. Each pulse reads high
// once, so a fast frame cannot see the same sync twice. A read that would repeat a low level
// (a polling loop) sleeps until the next sync instead of spinning.
bool HostBoard::Registers::readSync() {
  HostBoard& b = board_;
  if (b.lockStep_) {  // as on the headless board: each wait sees exactly one sync
    const bool now = level_;
    if (!now) b.lockStepSync();
    level_ = !now;
    return now;
  }
  if (b.paused_) b.holdWhilePaused();
  const Clock::time_point now = Clock::now();
  long k = b.syncIndex(now);
  b.catchUp(k);
  bool high = now - b.syncTime(k) < SYNC_PULSE && k != reportedSync_;
  if (!high && !lastRead_) {
    ++k;
    std::this_thread::sleep_until(b.syncTime(k));
    b.catchUp(k);
    high = true;
  }
  if (high) {
    reportedSync_ = k;
    // The frame is drawn a moment after the sync when that puts it due on a display sync.
    b.drawWait_ = b.pictures_->drawWait();
    std::this_thread::sleep_until(b.syncTime(k) + std::chrono::microseconds(b.drawWait_));
  }
  lastRead_ = high;
  return high;
}

uint32_t HostBoard::Registers::heldButtons() {
  HostBoard& b = board_;
  const Clock::time_point now = Clock::now();
  if (now - b.lastEvents_ >= EVENT_INTERVAL) b.handleEvents();
  uint32_t held = b.startLatched_ ? BUTTON_START : 0;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  // '+' and '-' wherever the keyboard layout puts them, '=' (unshifted '+' on US keyboards),
  // the keypad and Page Up / Page Down.
  const auto key = [keys](SDL_Keycode k) { return keys[SDL_GetScancodeFromKey(k)] != 0; };
  if (key(SDLK_PLUS) || key(SDLK_EQUALS) || keys[SDL_SCANCODE_KP_PLUS] || keys[SDL_SCANCODE_PAGEUP])
    held |= BUTTON_VOLUP;
  if (key(SDLK_MINUS) || keys[SDL_SCANCODE_KP_MINUS] || keys[SDL_SCANCODE_PAGEDOWN]) held |= BUTTON_VOLDOWN;
  if (keys[SDL_SCANCODE_UP]) held |= 1u << 0;  // stick directions: port C bits 0..7, never reported
  if (keys[SDL_SCANCODE_LEFT]) held |= 1u << 2;
  if (keys[SDL_SCANCODE_DOWN]) held |= 1u << 4;
  if (keys[SDL_SCANCODE_RIGHT]) held |= 1u << 6;
  struct PadButton {
    SDL_GameControllerButton button;
    uint32_t bit;
  };
  static constexpr PadButton PAD[] = {
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, BUTTON_VOLDOWN},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, BUTTON_VOLUP},
      {SDL_CONTROLLER_BUTTON_A, BUTTON_A},
      {SDL_CONTROLLER_BUTTON_B, BUTTON_B},
      {SDL_CONTROLLER_BUTTON_X, BUTTON_X},
      {SDL_CONTROLLER_BUTTON_Y, BUTTON_Y},
      {SDL_CONTROLLER_BUTTON_BACK, BUTTON_SELECT},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, BUTTON_STICK},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 1u << 0},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1u << 2},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1u << 4},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1u << 6},
  };
  for (SDL_GameController* pad : b.pads_) {
    if (!pad) continue;
    for (const PadButton& p : PAD) {
      if (SDL_GameControllerGetButton(pad, p.button)) held |= p.bit;
    }
  }
  return held;
}

// One sync of the lock-step clock: the sound device plays its frame and the agents run. Frames
// not shown take no real time; the loading screen before them shows at the window's pace.
void HostBoard::lockStepSync() {
  virtualSoundPlayFrame();
  cooperative_.runUntilIdle();
  const Clock::time_point now = Clock::now();
  if (now - lastEvents_ >= EVENT_INTERVAL) handleEvents();
  if (!registers_.showing()) {
    // A catch-up that takes a while says how far it has come in the title, as the page does.
    if (now - lockStepShown_ >= CATCH_UP_NOTE_AFTER && now - lastTitle_ >= CATCH_UP_NOTE_EVERY) {
      lastTitle_ = now;
      showTitle();
    }
    return;
  }
  std::this_thread::sleep_until(lockStepShown_ + std::chrono::nanoseconds(SYNC_NANOS_PER_SECOND / SYNCS_PER_SECOND));
  lockStepShown_ = Clock::now();
  pictures_->flush();  // no sound to wait for: each frame at once
  advancePictures(0);
  show();
}

void HostBoard::handleEvents() {
  lastEvents_ = Clock::now();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        startLatched_ = true;  // closing the window ends the show as START does
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) handleKey(e.key);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        for (SDL_GameController*& pad : pads_) {
          if (!pad) {
            pad = SDL_GameControllerOpen(e.cdevice.which);
            break;
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (SDL_GameController*& pad : pads_) {
          if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) startLatched_ = true;
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: pointer(e); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) show();
        break;
      default: break;
    }
  }
}

void HostBoard::handleKey(const SDL_KeyboardEvent& key) {
  const SDL_Keycode k = key.keysym.sym;
  const bool alt = key.keysym.mod & KMOD_ALT;
  if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && alt) {
    toggleFullscreen();
  } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE) {
    startLatched_ = true;  // START is latched: a tap between two reads still ends the show
  } else if (k == SDLK_F11) {
    toggleFullscreen();
  } else if (k == SDLK_F12) {
    screenshot();
  } else if (k == SDLK_f) {
    toggleSoftening();
  } else if (k == SDLK_SPACE) {
    paused_ = !paused_;  // pausing takes hold at the next vertical-sync wait
  } else if (k == SDLK_LEFT || k == SDLK_RIGHT) {
    seekBar_.touched(micros(Clock::now()));
    const int64_t shown = pictures_->shownPosition();
    jump(seekStart(k == SDLK_LEFT ? shown - SEEK_STEP : shown + SEEK_STEP));
  } else if (k == SDLK_HOME) {
    jump(StartPoint{});
  } else if (k >= SDLK_0 && k <= SDLK_9) {
    jump({StartPoint::PART, k == SDLK_0 ? 10u : static_cast<uint32_t>(k - SDLK_0)});
  }
}

// Paused: the frame loop waits here, inside its vertical-sync wait, with the sound device
// paused, so neither the music clock nor any frame counter moves. Events still come in: Space
// resumes, START ends the show, F12 takes the picture on screen. The 60 Hz clock then resumes
// where it stopped.
void HostBoard::holdWhilePaused() {
  const Clock::time_point from = Clock::now();
  pauseHostSound(true);
  showTitle();
  show();
  while (paused_ && !startLatched_ && !stopRequested()) {  // a signal ends the show while paused too
    std::this_thread::sleep_for(PAUSED_EVENT_INTERVAL);
    handleEvents();
    if (seekBarDrawn_ != seekBar_.visible(micros(Clock::now()))) show();  // the bar hides
  }
  paused_ = false;
  start_ += Clock::now() - from;
  pictures_->paused(micros(Clock::now()) - micros(from));
  pauseHostSound(false);
  showTitle();
  show();
}

// The pointer over the picture brings the seek bar up; a press on the bar starts a drag, which
// seeks where it is released. Positions come in window points and are taken to output pixels.
void HostBoard::pointer(const SDL_Event& e) {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  const bool motion = e.type == SDL_MOUSEMOTION;
  const int x = (motion ? e.motion.x : e.button.x) * ow / (ww > 0 ? ww : 1);
  const int y = (motion ? e.motion.y : e.button.y) * oh / (wh > 0 ? wh : 1);
  SeekBar& bar = seekBar_;
  if (bar.inPicture(x, y) || bar.dragging) bar.touched(micros(Clock::now()));
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && bar.onBar(x, y)) bar.dragging = true;
  if (bar.dragging) bar.dragPosition = bar.positionAt(x);
  if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && bar.dragging) {
    bar.dragging = false;
    jump(seekStart(bar.dragPosition));
  }
  if (paused_ || lockStep_) show();  // no sync shows it meanwhile
}

void HostBoard::drawSeekBar() {
  static BarRect rects[SeekBar::MAX_RECTS];
  const SeekBar& bar = seekBar_;
  const int n = bar.draw(bar.dragging ? bar.dragPosition : pictures_->shownPosition(), rects);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (int i = 0; i < n; ++i) {
    const BarRect& r = rects[i];
    const SDL_Rect rect = {r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(r.rgba >> 24), static_cast<Uint8>(r.rgba >> 16),
                           static_cast<Uint8>(r.rgba >> 8), static_cast<Uint8>(r.rgba));
    SDL_RenderFillRect(renderer_, &rect);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

void HostBoard::showTitle() {
  std::string state = paused_ ? " (paused)" : "";
  if (lockStep_ && !registers_.showing())
    state = " (catching up... " + std::to_string(startPointProgress(registers_.startPoint()) / 10) + "%)";
  if (softened_) state += " (flashes softened)";
  const std::string title = std::string("Afterglow ") + afterglowVersion + state;
  SDL_SetWindowTitle(window_, title.c_str());
}

void HostBoard::toggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
  show();
}

void HostBoard::screenshot() {
  if (!settings_.writePicture) return;
  char name[64];
  for (;;) {  // the first free name in the current folder
    std::snprintf(name, sizeof name, "afterglow-%04d.png", ++screenshots_);
    FILE* f = std::fopen(name, "r");
    if (!f) break;
    std::fclose(f);
  }
  std::string error;
  if (!settings_.writePicture(name, displayedPicture(), error)) std::fprintf(stderr, "%s\n", error.c_str());
  else std::fprintf(stderr, "afterglow: screenshot %s\n", name);
}

// The frame due at this sync becomes the picture on screen; the softened view filters each new
// one as it comes.
void HostBoard::advancePictures(int64_t now) {
  if (pictures_->advance(now) && softened_) softener_->soften(pictures_->shown());
}

// What the window shows (null: black): the frame due, or its softened view. Anything drawn over
// the picture goes in show(), after this.
const uint16_t* HostBoard::displayedPicture() const { return softened_ ? softener_->shown() : pictures_->shown(); }

void HostBoard::toggleSoftening() {
  softened_ = !softened_;
  if (softened_) softener_->soften(pictures_->shown());
  showTitle();
  show();
}

// The page the RGB-layer registers name, scaled by the largest whole factor that fits the
// renderer's output (pixels, not window points: correct on HiDPI screens), centred on black.
void HostBoard::show() {
  if (!texture_) return;
  // The frame due now; while frames are not shown, the last one shown stays.
  const uint16_t* page = displayedPicture();
  if (page) SDL_UpdateTexture(texture_, nullptr, page, PICTURE_WIDTH * 2);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const int s = w / PICTURE_WIDTH < h / PICTURE_HEIGHT ? w / PICTURE_WIDTH : h / PICTURE_HEIGHT;
  int dw = PICTURE_WIDTH * s, dh = PICTURE_HEIGHT * s;
  if (s < 1) {  // smaller than the picture: the largest 4:3 rectangle that fits
    dw = w * 3 <= h * 4 ? w : h * 4 / 3;
    dh = dw * 3 / 4;
  }
  const SDL_Rect dst = {(w - dw) / 2, (h - dh) / 2, dw, dh};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (page) SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  seekBar_.place(dst.x, dst.y, dst.w, dst.h);
  seekBarDrawn_ = seekBar_.visible(micros(Clock::now()));
  if (seekBarDrawn_) drawSeekBar();
  if (paused_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
    // No title to read in fullscreen: a small pause sign in the picture's top-right corner.
    const int u = dh / 120 > 1 ? dh / 120 : 1;
    const SDL_Rect bars[2] = {{dst.x + dw - 6 * u, dst.y + 2 * u, u, 4 * u},
                              {dst.x + dw - 4 * u, dst.y + 2 * u, u, 4 * u}};
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    SDL_RenderFillRects(renderer_, bars, 2);
  }
  SDL_RenderPresent(renderer_);
}
