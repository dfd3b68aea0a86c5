#include "platform/gp2x/gp2xboard.h"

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

// One line on stderr, written at once: the audio thread may say it while the frame loop runs.
template <size_t N>
void say(const char (&line)[N]) {
  kernel::write(2, line, N - 1);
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
    say("afterglow: cannot open /dev/dsp: no music, so the show stands at the start of part 1 until START\n");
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
  say("afterglow: cannot start the audio thread: no music, so the show stands at the start of part 1 until START\n");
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

uint16_t Gp2xBoard::Registers::read16(uint32_t offset) {
  return *reinterpret_cast<volatile uint16_t*>(board_.window_ + offset);
}

uint32_t Gp2xBoard::Registers::read32(uint32_t offset) {
  return *reinterpret_cast<volatile uint32_t*>(board_.window_ + offset);
}

void Gp2xBoard::Registers::write16(uint32_t offset, uint16_t value) {
  *reinterpret_cast<volatile uint16_t*>(board_.window_ + offset) = value;
}

void Gp2xBoard::Registers::write32(uint32_t offset, uint32_t value) {
  *reinterpret_cast<volatile uint32_t*>(board_.window_ + offset) = value;
}
