// The host's sound devices. SDL2 audio (44,100 Hz, S16, stereo) takes the blocks through its
// queue; a write waits while more than the configured fragments (two of 2,048 bytes) are still
// queued, so the device buffers as little as the console's. Without an audio device, a silent
// device takes the blocks at the rate they would play, timed by the system clock.
#include "platform/host/hostsound.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "board/oss.h"

namespace {

constexpr int64_t BYTES_PER_SECOND = 44'100 * 4;

class SdlSound : public SoundDevice {
 public:
  std::atomic<SDL_AudioDeviceID> id{0};  // the main thread pauses it while the audio thread writes
  size_t bufferBytes = 2 * 2048;
  // What SDL has taken from the queue and plays now: its buffer, half of it still to play on
  // average (the queue moves a whole buffer at a time).
  std::atomic<long> latencyBytes{0};  // set by the audio thread as it opens the device

  int configure(unsigned long request, int* value) override {
    if (request == SNDCTL_DSP_SETFRAGMENT_REQUEST) bufferBytes = ossFragmentBytes(*value, bufferBytes);
    if (request == SNDCTL_DSP_GETOSPACE_REQUEST) ossOutputSpace(value, bufferBytes, SDL_GetQueuedAudioSize(id));
    return 0;
  }

  long write(const void* data, size_t bytes) override {
    while (SDL_GetQueuedAudioSize(id) > bufferBytes) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return SDL_QueueAudio(id, data, static_cast<Uint32>(bytes)) == 0 ? static_cast<long>(bytes) : -1;
  }

  void close() override {
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    id = 0;
  }
};

// Its state is shared with the main thread, which pauses it: every field under the lock.
class SilentSound : public SoundDevice {
 public:
  using Clock = std::chrono::steady_clock;
  std::mutex lock;
  size_t bufferBytes = 2 * 2048;
  Clock::time_point start;
  int64_t written = 0;  // bytes since start
  bool playing = false;
  bool open = false;
  bool paused = false;
  Clock::time_point pausedAt;

  // The device's own time: it stands still while paused.
  Clock::time_point now() const { return paused ? pausedAt : Clock::now(); }
  int64_t played(Clock::time_point now) const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now - start).count() * BYTES_PER_SECOND / 1'000'000'000;
  }
  size_t queued(Clock::time_point now) const {
    const int64_t q = written - played(now);
    return playing && q > 0 ? static_cast<size_t>(q) : 0;
  }

  int configure(unsigned long request, int* value) override {
    const std::lock_guard<std::mutex> hold(lock);
    if (request == SNDCTL_DSP_SETFRAGMENT_REQUEST) bufferBytes = ossFragmentBytes(*value, bufferBytes);
    if (request == SNDCTL_DSP_GETOSPACE_REQUEST) ossOutputSpace(value, bufferBytes, queued(now()));
    return 0;
  }

  long write(const void*, size_t bytes) override {
    std::unique_lock<std::mutex> hold(lock);
    if (queued(now()) == 0) {  // ran dry (or first write): the timeline starts again now
      start = now();
      written = 0;
      playing = true;
    }
    while (queued(now()) > bufferBytes) {
      hold.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      hold.lock();
    }
    written += static_cast<int64_t>(bytes);
    return static_cast<long>(bytes);
  }

  void close() override {
    const std::lock_guard<std::mutex> hold(lock);
    playing = false;
    open = false;
  }

  long unheard() {
    const std::lock_guard<std::mutex> hold(lock);
    return open ? static_cast<long>(queued(now())) : -1;
  }

  void pause(bool on) {
    const std::lock_guard<std::mutex> hold(lock);
    if (on == paused) return;
    if (on) pausedAt = Clock::now();
    else start += Clock::now() - pausedAt;  // what was queued plays on from where it stopped
    paused = on;
  }
};

SdlSound sdlSound;
SilentSound silentSound;

// Sound libraries below SDL (ALSA among them) print screens of diagnostics when there is no sound
// card; the user gets our one line instead. Stderr points at /dev/null while the device opens.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

SoundDevice* openSilent() {
  std::fprintf(stderr, "afterglow: no sound; the music clock follows the system timer\n");
  const std::lock_guard<std::mutex> hold(silentSound.lock);
  silentSound.playing = false;
  silentSound.open = true;
  silentSound.bufferBytes = 2 * 2048;
  return &silentSound;
}

}  // namespace

SoundDevice* openHostSound(bool silent) {
  if (silent) return openSilent();
  SDL_AudioSpec want{};
  want.freq = 44'100;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 512;  // 11.6 ms: the device itself adds little to the queue's delay
  SDL_AudioSpec have{};
  bool initialised = false;
  SDL_AudioDeviceID id = 0;
  {
    const QuietStderr quiet;
    initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (initialised) id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (initialised && id == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (id == 0) return openSilent();
  sdlSound.id = id;
  sdlSound.bufferBytes = 2 * 2048;
  sdlSound.latencyBytes = static_cast<long>(have.size / 2);
  SDL_PauseAudioDevice(id, 0);
  return &sdlSound;
}

long hostSoundUnheardBytes() {
  const SDL_AudioDeviceID id = sdlSound.id.load();
  if (id != 0) return static_cast<long>(SDL_GetQueuedAudioSize(id)) + sdlSound.latencyBytes;
  return silentSound.unheard();
}

void pauseHostSound(bool paused) {
  const SDL_AudioDeviceID id = sdlSound.id.load();
  if (id != 0) SDL_PauseAudioDevice(id, paused ? 1 : 0);
  silentSound.pause(paused);
}
