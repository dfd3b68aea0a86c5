// The cue sequencer's script: for each part its end threshold and its cues, each cue a
// threshold on the music clock with an optional one-shot action.
#pragma once

#include <cstdint>

// What a cue's action does; several may be combined.
enum CueActionBits : uint8_t {
  CUE_SNAP = 1,        // transform 0 := (snapYaw, snapPitch, snapRoll)
  CUE_ORIGIN = 2,      // pathOrigin = the cue's threshold
  CUE_FIRST_KEY = 4,   // pathFirstKey = firstKey
  CUE_KEY_STEP = 8,    // pathKeyStep = keyStep
  CUE_PATH = 16,       // cameraPath = path `path`
  CUE_RESET_B = 32,    // countB = 0
  CUE_BUMP = 64,       // part 5's bump of transform 0
};

struct Cue {
  uint32_t threshold;  // reached when the music position is strictly above it
  uint8_t actions;     // CueActionBits; 0 = no action
  int16_t snapYaw, snapPitch, snapRoll;
  int8_t firstKey, keyStep, path;
};

struct PartScript {
  uint32_t end;        // the part ends when the music position is strictly above it
  uint8_t setsOrigin;  // 1: pathOrigin = end at the switch
  uint8_t cueCount;
  const Cue* cues;     // cue k (1-based) is cues[k - 1]
};

constexpr int PART_COUNT = 11;
extern const PartScript partScripts[PART_COUNT];

// Part 6 shows path 8 until its first cue.
constexpr int PART6_WAITING_PATH = 8;
