// The board: what the show's hardware layer reaches. One interface, four boards: host (SDL2
// window and sound), headless (lock-step clock, captures; also the console's headless twin), web
// (the browser's canvas and audio) and gp2x (the console).
#pragma once

#include <cstddef>
#include <cstdint>

// 16/32-bit registers at byte offsets of the 64 KiB register window.
class RegisterBus {
 public:
  virtual ~RegisterBus() = default;
  virtual uint16_t read16(uint32_t offset) = 0;
  virtual void write16(uint32_t offset, uint16_t value) = 0;
  virtual uint32_t read32(uint32_t offset) = 0;
  virtual void write32(uint32_t offset, uint32_t value) = 0;
};

// The OSS sound device "/dev/dsp" as the show drives it.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual int configure(unsigned long request, int* value) = 0;  // the requests of board/oss.h
  virtual long write(const void* data, size_t bytes) = 0;        // blocks as the device would
  virtual void close() = 0;
};

// Work that runs beside the frame loop, written as a step function (the decoder side, the
// audio thread's copy loop). Host: a thread runs `while (running) step();`. Headless: the
// lock-step clock runs the steps cooperatively inside the vertical-sync wait. A step returns
// false when it has nothing to do right now (a thread may then sleep briefly).
enum AgentId { AGENT_DECODER = 0, AGENT_AUDIO = 1, AGENT_COUNT = 2 };
using AgentStep = bool (*)();

// The windows' sizes and the display pages' offsets (their physical addresses: hardware/registers.h).
constexpr uint32_t DISPLAY_WINDOW_BYTES = 0x700000;
constexpr uint32_t DISPLAY_PAGE0_OFFSET = 0x100000;
constexpr uint32_t DISPLAY_PAGE1_OFFSET = 0x180000;
constexpr uint32_t COPROCESSOR_WINDOW_BYTES = 0xF80000;

class Board {
 public:
  virtual ~Board() = default;
  virtual RegisterBus& registers() = 0;
  virtual uint8_t* displayWindow() = 0;                  // DISPLAY_WINDOW_BYTES
  virtual uint8_t* coprocessorWindow() = 0;              // COPROCESSOR_WINDOW_BYTES; the music block at +0x200000
  virtual SoundDevice* openSound(const char* path) = 0;  // nullptr when it cannot be opened
  // gp2x: the audio side is done with the co-processor window, and the hardware layer with the
  // display and register windows and /dev/mem (in that order). The PC boards keep their
  // stand-ins for the whole run.
  virtual void unmapCoprocessorWindow() {}
  virtual void closeWindows() {}
  // Host: a thread calls the step until stopAgent. Headless: the steps run at every vertical sync
  // (and at once, when started outside a step) until none has anything to do. Starting an agent
  // that runs already changes nothing. False when it cannot be started (a thread the system
  // refuses); the caller then goes on without it.
  virtual bool startAgent(AgentId id, AgentStep step) = 0;
  virtual void stopAgent(AgentId id) = 0;  // returns once the agent's last step has ended
  // The show's sleeps. Host and gp2x really sleep; headless runs the agents' steps until they are
  // idle instead, so a wait for an agent ends without real time passing.
  virtual void sleepMilliseconds(unsigned ms) = 0;
  // gp2x: chdir + execve. The PC boards have no launcher: they return at once and the program
  // ends through its entry, which finishes the captures.
  virtual void replaceWithLauncher(const char* directory, const char* path, char* const argv[]) = 0;
  // Whether the frame about to be drawn is shown, or read by a frame shown later. False only
  // while a jump passes over frames nothing shown reads: the show then draws their state alone.
  virtual bool frameWanted() { return true; }
};

// The board the program runs on; set once by the entry before the show starts.
Board& board();
void setBoard(Board* b);
