#include "platform/gp2x/gp2xboard.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "audio/decoder.h"
#include "runtime/registers.h"

extern char** environ;

namespace {

uint8_t* mapWindow(int fd, size_t bytes, off_t physical) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, physical);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}

// OSS: the requests go to the driver as they are.
class OssSound : public SoundDevice {
 public:
  explicit OssSound(int fd) : fd_(fd) {}
  int configure(unsigned long request, int* value) override { return ioctl(fd_, request, value); }
  long write(const void* data, size_t bytes) override { return ::write(fd_, data, bytes); }
  void close() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

OssSound sound(-1);  // static: nothing is allocated once the show runs

}  // namespace

Gp2xBoard::Gp2xBoard() {
  memory_ = open("/dev/mem", O_RDWR | O_SYNC);
  window_ = mapWindow(memory_, REGISTER_WINDOW_BYTES, REGISTER_WINDOW_PHYSICAL);
  display_ = mapWindow(memory_, DISPLAY_WINDOW_BYTES, DISPLAY_WINDOW_PHYSICAL);
  coprocessor_ = mapWindow(memory_, COPROCESSOR_WINDOW_BYTES, COPROCESSOR_WINDOW_PHYSICAL);
}

Gp2xBoard::~Gp2xBoard() {
  for (int id = 0; id < AGENT_COUNT; ++id) stopAgent(static_cast<AgentId>(id));
  if (coprocessor_) munmap(coprocessor_, COPROCESSOR_WINDOW_BYTES);
  if (display_) munmap(display_, DISPLAY_WINDOW_BYTES);
  if (window_) munmap(const_cast<uint8_t*>(window_), REGISTER_WINDOW_BYTES);
  if (memory_ >= 0) close(memory_);
}

SoundDevice* Gp2xBoard::openSound(const char* path) {
  const int fd = open(path, O_WRONLY);
  if (fd < 0) return nullptr;
  sound = OssSound(fd);
  return &sound;
}

void* Gp2xBoard::agentLoop(void* agent) {
  Agent& a = *static_cast<Agent*>(agent);
  while (a.running.load(std::memory_order_acquire)) {
    if (!a.step()) usleep(1000);
  }
  return nullptr;
}

void Gp2xBoard::startAgent(AgentId id, AgentStep step) {
  Agent& a = agents_[id];
  if (a.running.load()) return;
  if (a.started) pthread_join(a.thread, nullptr);
  a.step = step;
  a.running.store(true, std::memory_order_release);
  a.started = pthread_create(&a.thread, nullptr, agentLoop, &a) == 0;
}

void Gp2xBoard::stopAgent(AgentId id) {
  Agent& a = agents_[id];
  a.running.store(false, std::memory_order_release);
  if (!a.started) return;
  a.started = false;
  if (pthread_equal(a.thread, pthread_self())) {
    pthread_detach(a.thread);  // an agent stopping itself: this step is its last
  } else {
    pthread_join(a.thread, nullptr);
  }
}

void Gp2xBoard::replaceWithLauncher(const char* directory, const char* path, char* const argv[]) {
  if (chdir(directory) != 0) return;
  execve(path, argv, environ);
}

uint16_t Gp2xBoard::Registers::read16(uint32_t offset) {
  return *reinterpret_cast<volatile uint16_t*>(board_.window_ + offset);
}

uint32_t Gp2xBoard::Registers::read32(uint32_t offset) {
  return *reinterpret_cast<volatile uint32_t*>(board_.window_ + offset);
}

void Gp2xBoard::Registers::write16(uint32_t offset, uint16_t value) {
  if (offset == REG_COPROCESSOR_RESET) {
    const bool run = !(value & COPROCESSOR_HELD);
    value |= COPROCESSOR_HELD;  // the co-processor itself stays held; its stand-in thread does the work
    if (run && !decoderRunning_) board_.startAgent(AGENT_DECODER, decoderStep);
    if (!run && decoderRunning_) board_.stopAgent(AGENT_DECODER);
    decoderRunning_ = run;
  }
  *reinterpret_cast<volatile uint16_t*>(board_.window_ + offset) = value;
}

void Gp2xBoard::Registers::write32(uint32_t offset, uint32_t value) {
  *reinterpret_cast<volatile uint32_t*>(board_.window_ + offset) = value;
}
