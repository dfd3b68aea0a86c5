#include "platform/gp2x/gp2xboard.h"

#include "audio/music.h"
#include "hardware/hardware.h"
#include "hardware/registers.h"
#include "platform/gp2x/syscalls.h"

extern char** environ;

namespace {

uint8_t* mapWindow(int fd, unsigned long bytes, unsigned long physical) {
  const long p = kernel::mmap(nullptr, bytes, kernel::PROT_READ_WRITE, kernel::MAP_SHARED_PAGES, fd, physical);
  return kernel::failed(p) ? nullptr : reinterpret_cast<uint8_t*>(p);
}

// OSS: the requests go to the driver as they are.
class OssSound : public SoundDevice {
 public:
  int fd = -1;
  int configure(unsigned long request, int* value) override {
    return static_cast<int>(kernel::ioctl(fd, request, value));
  }
  long write(const void* data, size_t bytes) override { return kernel::write(fd, data, bytes); }
  void close() override {
    if (fd >= 0) kernel::close(fd);
    fd = -1;
  }
};

OssSound sound;  // static: nothing is allocated once the show runs

uint32_t nowMs() {
  kernel::TimeVal now = {0, 0};
  kernel::gettimeofday(&now);
  return static_cast<uint32_t>(now.seconds) * 1000u + static_cast<uint32_t>(now.microseconds / 1000);
}

size_t length(const char* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

bool Gp2xBoard::open() {
  const long fd = kernel::open("/dev/mem", kernel::OPEN_READ_WRITE);
  if (kernel::failed(fd)) return false;
  memory_ = static_cast<int>(fd);
  window_ = mapWindow(memory_, REGISTER_WINDOW_BYTES, REGISTER_WINDOW_PHYSICAL);
  display_ = mapWindow(memory_, DISPLAY_WINDOW_BYTES, DISPLAY_WINDOW_PHYSICAL);
  return window_ && display_;
}

uint8_t* Gp2xBoard::coprocessorWindow() {
  if (!coprocessor_) coprocessor_ = mapWindow(memory_, COPROCESSOR_WINDOW_BYTES, COPROCESSOR_WINDOW_PHYSICAL);
  return coprocessor_;
}

void Gp2xBoard::unmapCoprocessorWindow() {
  if (coprocessor_) kernel::munmap(coprocessor_, COPROCESSOR_WINDOW_BYTES);
  coprocessor_ = nullptr;
}

void Gp2xBoard::closeWindows() {
  if (display_) kernel::munmap(display_, DISPLAY_WINDOW_BYTES);
  if (window_) kernel::munmap(const_cast<uint8_t*>(window_), REGISTER_WINDOW_BYTES);
  if (memory_ >= 0) kernel::close(memory_);
  display_ = nullptr;
  window_ = nullptr;
  memory_ = -1;
}

SoundDevice* Gp2xBoard::openSound(const char* path) {
  const long fd = kernel::open(path, kernel::OPEN_WRITE);
  if (kernel::failed(fd)) {
    say(NOTICE_NO_DEVICE);
    return nullptr;
  }
  sound.fd = static_cast<int>(fd);
  return &sound;
}

void Gp2xBoard::agentLoop(void* agent) {
  Agent& a = *static_cast<Agent*>(agent);
  while (a.running.load(std::memory_order_acquire)) {
    if (!a.step()) kernel::sleepMilliseconds(1);
  }
}

bool Gp2xBoard::startAgent(AgentId id, AgentStep step) {
  Agent& a = agents_[id];
  if (a.running.load(std::memory_order_acquire)) return true;
  joinThread(a.thread);  // one that was stopped from inside its own step has ended by now
  a.step = step;
  a.running.store(1, std::memory_order_release);
  if (startThread(a.thread, agentLoop, &a)) return true;
  a.running.store(0);
  // The console's one agent is the audio side (the decoder is on the co-processor).
  say(NOTICE_NO_THREAD);
  return false;
}

void Gp2xBoard::stopAgent(AgentId id) {
  Agent& a = agents_[id];
  a.running.store(0, std::memory_order_release);
  if (!runsOnThread(a.thread)) joinThread(a.thread);  // an agent stopping itself: this step is its last
}

void Gp2xBoard::sleepMilliseconds(unsigned ms) { kernel::sleepMilliseconds(ms); }

// Part of the launcher's contract: the working directory first, whatever it gives.
void Gp2xBoard::replaceWithLauncher(const char* directory, const char* path, char* const argv[]) {
  kernel::chdir(directory);
  kernel::execve(path, argv, environ);
}

// One line on stderr, written at once (the audio thread may say it while the frame loop runs),
// and from then on the notice over the picture.
void Gp2xBoard::say(Notice notice) {
  const char* line = noticeLine(notice);
  kernel::write(2, line, length(line));
  notice_.store(notice, std::memory_order_release);
}

void Gp2xBoard::noteCoprocessor(uint16_t resetValue) {
  if (resetValue & COPROCESSOR_HELD) {
    released_.store(0, std::memory_order_release);
    return;
  }
  releasedAtMs_.store(nowMs(), std::memory_order_relaxed);
  released_.store(1, std::memory_order_release);
}

// Before a page is shown: while the music clock stands at 0, a co-processor released long ago
// is taken as not started, and any notice goes over the page (not once START is seen: the
// pages then end blank).
void Gp2xBoard::beforeShowing(uint16_t addressHigh) {
  if (leaving_ || musicPosition() != 0) return;
  if (notice_.load(std::memory_order_acquire) == NOTICE_NONE && released_.load(std::memory_order_acquire) &&
      nowMs() - releasedAtMs_.load(std::memory_order_relaxed) >= NOTICE_SILENCE_MS) {
    say(NOTICE_NO_COPROCESSOR);
  }
  const Notice notice = static_cast<Notice>(notice_.load(std::memory_order_acquire));
  if (notice == NOTICE_NONE || (addressHigh != PAGE0_ADDRESS_HIGH && addressHigh != PAGE1_ADDRESS_HIGH)) return;
  const uint32_t offset = (uint32_t{addressHigh} << 16) - DISPLAY_WINDOW_PHYSICAL;
  stampNotice(reinterpret_cast<uint16_t*>(display_ + offset), notice);
}

uint16_t Gp2xBoard::Registers::read16(uint32_t offset) {
  const uint16_t value = *reinterpret_cast<volatile uint16_t*>(board_.window_ + offset);
  if (offset == REG_GPIO_C && !(value & BUTTON_START)) board_.leaving_ = true;  // START reads 0 when pressed
  return value;
}

uint32_t Gp2xBoard::Registers::read32(uint32_t offset) {
  return *reinterpret_cast<volatile uint32_t*>(board_.window_ + offset);
}

void Gp2xBoard::Registers::write16(uint32_t offset, uint16_t value) {
  if (offset == REG_RGB_ODD_HIGH) board_.beforeShowing(value);  // the first of a flip's two page addresses
  if (offset == REG_COPROCESSOR_RESET) board_.noteCoprocessor(value);
  *reinterpret_cast<volatile uint16_t*>(board_.window_ + offset) = value;
}

void Gp2xBoard::Registers::write32(uint32_t offset, uint32_t value) {
  *reinterpret_cast<volatile uint32_t*>(board_.window_ + offset) = value;
}
