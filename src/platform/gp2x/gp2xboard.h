// The gp2x board: the console itself, over the console kernel's calls. The registers, the
// display pages and the co-processor's memory bank are mapped from /dev/mem; the sound device is
// OSS /dev/dsp; the launcher replaces the process at the end.
#pragma once

#include <atomic>

#include "board/board.h"
#include "platform/gp2x/notice.h"
#include "platform/gp2x/thread.h"

class Gp2xBoard : public Board {
 public:
  // Opens /dev/mem and maps the register window, then the display window. False if any of it
  // fails: without them the show cannot run.
  bool open();

  RegisterBus& registers() override { return registers_; }
  uint8_t* displayWindow() override { return display_; }
  uint8_t* coprocessorWindow() override;  // mapped on first use, with the co-processor held
  SoundDevice* openSound(const char* path) override;
  void unmapCoprocessorWindow() override;
  void closeWindows() override;
  bool startAgent(AgentId id, AgentStep step) override;
  void stopAgent(AgentId id) override;
  void sleepMilliseconds(unsigned ms) override;
  void replaceWithLauncher(const char* directory, const char* path, char* const argv[]) override;

 private:
  // The register window as it is: releasing the co-processor starts the bank's firmware on the
  // ARM940T, which decodes the music there. No decoder thread runs on the main processor.
  class Registers : public RegisterBus {
   public:
    explicit Registers(Gp2xBoard& board) : board_(board) {}
    uint16_t read16(uint32_t offset) override;
    void write16(uint32_t offset, uint16_t value) override;
    uint32_t read32(uint32_t offset) override;
    void write32(uint32_t offset, uint32_t value) override;

   private:
    Gp2xBoard& board_;
  };

  // An agent's thread runs its step until asked to stop, sleeping briefly while it is idle. Only
  // the audio thread is one here.
  struct Agent {
    ConsoleThread thread;
    std::atomic<int32_t> running{0};
    AgentStep step = nullptr;
  };
  static void agentLoop(void* agent);

  // The owner's view of a show without music (notice.h). The audio thread notes the
  // co-processor's release and a missing device; each page flip checks and stamps the notice.
  void noteCoprocessor(uint16_t resetValue);
  void beforeShowing(uint16_t addressHigh);
  void say(Notice notice);

  int memory_ = -1;
  volatile uint8_t* window_ = nullptr;  // 64 KiB of registers at physical 0xC0000000
  uint8_t* display_ = nullptr;          // 7 MiB at physical 0x02800000
  uint8_t* coprocessor_ = nullptr;      // 15.5 MiB at physical 0x03000000
  Registers registers_{*this};
  Agent agents_[AGENT_COUNT];
  std::atomic<int32_t> notice_{NOTICE_NONE};
  std::atomic<int32_t> released_{0};       // the co-processor runs
  std::atomic<uint32_t> releasedAtMs_{0};  // when it was released, on a millisecond clock that wraps
  bool leaving_ = false;                   // START has been read pressed: the show is ending
};
