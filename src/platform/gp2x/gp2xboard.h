// The gp2x board: the console itself. The registers, the display pages and the co-processor's
// memory bank are mapped from /dev/mem; the sound device is OSS /dev/dsp; the launcher replaces
// the process at the end.
#pragma once

#include <pthread.h>

#include <atomic>

#include "platform/board.h"

class Gp2xBoard : public Board {
 public:
  Gp2xBoard();   // opens /dev/mem and maps the three windows (failures are not examined)
  ~Gp2xBoard() override;

  RegisterBus& registers() override { return registers_; }
  uint8_t* displayWindow() override { return display_; }
  uint8_t* coprocessorWindow() override { return coprocessor_; }
  SoundDevice* openSound(const char* path) override;
  void startAgent(AgentId id, AgentStep step) override;
  void stopAgent(AgentId id) override;
  void replaceWithLauncher(const char* directory, const char* path, char* const argv[]) override;

 private:
  // The register window, except that the co-processor stays held in reset: the decoder side runs
  // as a thread on the main processor, in the same memory bank, when the show releases it.
  class Registers : public RegisterBus {
   public:
    explicit Registers(Gp2xBoard& board) : board_(board) {}
    uint16_t read16(uint32_t offset) override;
    void write16(uint32_t offset, uint16_t value) override;
    uint32_t read32(uint32_t offset) override;
    void write32(uint32_t offset, uint32_t value) override;

   private:
    Gp2xBoard& board_;
    bool decoderRunning_ = false;
  };

  struct Agent {
    pthread_t thread;
    bool started = false;
    std::atomic<bool> running{false};
    AgentStep step = nullptr;
  };
  static void* agentLoop(void* agent);

  int memory_ = -1;
  volatile uint8_t* window_ = nullptr;  // 64 KiB of registers at physical 0xC0000000
  uint8_t* display_ = nullptr;          // 7 MiB at physical 0x02800000
  uint8_t* coprocessor_ = nullptr;      // 15.5 MiB at physical 0x03000000
  Registers registers_{*this};
  Agent agents_[AGENT_COUNT];
};
