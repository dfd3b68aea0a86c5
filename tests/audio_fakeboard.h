// A board for the music tests: a register model that starts and stops the decoder agent on the
// co-processor reset register, a window in ordinary memory, a recording sound device and a
// lock-step scheduler for the agents.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/decoder.h"
#include "board/board.h"
#include "hardware/registers.h"

struct RecordingRegisters : RegisterBus {
  std::vector<std::pair<uint32_t, uint16_t>> writes;
  uint16_t regs[0x8000] = {};
  bool decoderRunning = false;
  uint16_t read16(uint32_t offset) override { return regs[offset / 2]; }
  void write16(uint32_t offset, uint16_t value) override;
  uint32_t read32(uint32_t offset) override { return read16(offset) | uint32_t{read16(offset + 2)} << 16; }
  void write32(uint32_t offset, uint32_t value) override {
    write16(offset, static_cast<uint16_t>(value));
    write16(offset + 2, static_cast<uint16_t>(value >> 16));
  }
};

struct RecordingSound : SoundDevice {
  std::vector<std::pair<unsigned long, int>> requests;
  std::vector<std::vector<int16_t>> blocks;
  bool closed = false;
  long result = -2;  // -2: take every block whole
  long budget = -1;  // blocks taken before it takes nothing more (-1: no end)
  int configure(unsigned long request, int* value) override {
    requests.emplace_back(request, *value);
    return 0;
  }
  long write(const void* data, size_t bytes) override {
    if (result == 0 || budget == 0) return 0;
    if (budget > 0) --budget;
    const int16_t* s = static_cast<const int16_t*>(data);
    blocks.emplace_back(s, s + bytes / 2);
    return result == -2 ? static_cast<long>(bytes) : result;
  }
  void close() override { closed = true; }
};

struct FakeBoard : Board {
  RecordingRegisters regs;
  std::vector<uint8_t> window = std::vector<uint8_t>(COPROCESSOR_WINDOW_BYTES);
  SoundDevice* sound = nullptr;  // what openSound hands out (null: cannot be opened)
  AgentStep agents[AGENT_COUNT] = {};
  int opens = 0;

  RegisterBus& registers() override { return regs; }
  uint8_t* displayWindow() override { return nullptr; }
  uint8_t* coprocessorWindow() override { return window.data(); }
  SoundDevice* openSound(const char* path) override {
    ++opens;
    return std::strcmp(path, "/dev/dsp") == 0 ? sound : nullptr;
  }
  // Threaded: each agent is a thread running its step, as on the host board.
  bool threaded = false;
  std::thread threads[AGENT_COUNT];
  std::atomic<bool> running[AGENT_COUNT] = {};

  bool refuseAgents = false;  // as a system that cannot start another thread

  bool startAgent(AgentId id, AgentStep step) override {
    if (refuseAgents) return false;
    stopAgent(id);
    agents[id] = step;
    if (!threaded) {
      runAgents();
      return true;
    }
    running[id] = true;
    threads[id] = std::thread([this, id, step] {
      while (running[id]) {
        if (!step()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    return true;
  }
  void stopAgent(AgentId id) override {
    if (threads[id].joinable()) {
      running[id] = false;
      threads[id].join();
    }
    agents[id] = nullptr;
  }
  ~FakeBoard() override {
    for (int id = 0; id < AGENT_COUNT; ++id) stopAgent(static_cast<AgentId>(id));
  }
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}

  // Lock-step sleeps run the agents instead of passing real time.
  void sleepMilliseconds(unsigned ms) override {
    if (threaded) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else runAgents();
  }

  // The lock-step clock's share of a frame: every agent in turn until none has work. A call
  // from inside a step returns at once; the outer loop picks up what the step changed.
  bool stepping = false;
  void runAgents() {
    if (stepping) return;
    stepping = true;
    for (bool worked = true; worked;) {
      worked = false;
      for (AgentStep step : agents) worked = (step && step()) || worked;
    }
    stepping = false;
  }
};

inline FakeBoard* fakeBoard = nullptr;

inline void RecordingRegisters::write16(uint32_t offset, uint16_t value) {
  writes.emplace_back(offset, value);
  regs[offset / 2] = value;
  if (offset == REG_COPROCESSOR_RESET && fakeBoard) {
    if (value & COPROCESSOR_HELD) fakeBoard->stopAgent(AGENT_DECODER);
    else {
      resetDecoder();
      fakeBoard->startAgent(AGENT_DECODER, decoderStep);
    }
  }
}

inline std::vector<uint8_t> readTestFile(const std::string& name) {
  std::string dir = __FILE__;
  dir = dir.substr(0, dir.find_last_of('/') + 1);
  std::ifstream in(dir + "data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
