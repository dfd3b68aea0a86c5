// The cue sequencer's script: for each part its end threshold and its cues, each cue a
// threshold on the music clock with an optional one-shot action. The parts' start times and the
// score's sections (in the generator) are read from this table.
#pragma once

#include <cstdint>

// What a cue's action does; several may be combined.
enum CueActionBits : uint8_t {
  CUE_SNAP = 1,           // transform 0 := (snapYaw, snapPitch, snapRoll)
  CUE_ORIGIN = 2,         // pathOrigin = the cue's threshold
  CUE_FIRST_KEY = 4,      // pathFirstKey = firstKey
  CUE_KEY_STEP = 8,       // pathKeyStep = keyStep
  CUE_PATH = 16,          // cameraPath = path `path`
  CUE_RESET_TRAVEL = 32,  // travel = 0
  CUE_BUMP = 64,          // part 5's bump of transform 0
};

struct Cue {
  uint32_t threshold;  // reached when the music position is strictly above it
  uint8_t actions;     // CueActionBits; 0 = no action
  int16_t snapYaw, snapPitch, snapRoll;
  int8_t firstKey, keyStep, path;
};

constexpr int8_t NO_PATH = -1;

struct PartScript {
  uint32_t end;        // the part ends when the music position is strictly above it
  uint8_t setsOrigin;  // 1: pathOrigin = end at the switch
  uint8_t cueCount;
  const Cue* cues;               // cue k (1-based) is cues[k - 1]
  int8_t waitingPath = NO_PATH;  // the camera path shown until the first cue is reached
};

constexpr int PART_COUNT = 11;

namespace cuetable {

constexpr Cue snap(uint32_t t, int16_t a, int16_t b, int16_t c) { return {t, CUE_SNAP, a, b, c, 0, 0, 0}; }
constexpr Cue mark(uint32_t t) { return {t, 0, 0, 0, 0, 0, 0, 0}; }
constexpr Cue act(uint32_t t, uint8_t actions, int8_t firstKey = 0, int8_t keyStep = 0, int8_t path = 0) {
  return {t, actions, 0, 0, 0, firstKey, keyStep, path};
}

constexpr uint8_t ORIGIN_KEYS = CUE_ORIGIN | CUE_FIRST_KEY | CUE_KEY_STEP;
constexpr uint8_t NEW_PATH = ORIGIN_KEYS | CUE_PATH;
constexpr uint8_t KEYS = CUE_FIRST_KEY | CUE_KEY_STEP;

inline constexpr Cue part1[] = {
    snap(580000, 580, 218, 152), snap(860000, 206, 168, 118),  snap(1140000, 16, 158, 138),
    snap(1420000, 260, 458, 27), snap(1700000, 256, 128, 128),
};
inline constexpr Cue part2[] = {
    mark(2190000), mark(2225000), act(2260000, NEW_PATH, 0, 0, 6),
    mark(2470000), mark(2505000), act(2540000, NEW_PATH, 2, 3, 9),
    mark(2750000), mark(2785000), act(2820000, NEW_PATH, 5, 0, 2),
    mark(3030000), mark(3065000),
};
inline constexpr Cue part3[] = {
    act(3378250, NEW_PATH | CUE_RESET_TRAVEL, 1, 0, 4),
    act(3656500, NEW_PATH | CUE_RESET_TRAVEL, 0, 0, 8),
    act(3934750, NEW_PATH | CUE_RESET_TRAVEL, 0, 0, 7),
};
inline constexpr Cue part4[] = {
    act(4504000, ORIGIN_KEYS, 0, 0),
    act(4795000, ORIGIN_KEYS, 0, 0),
    act(5086000, ORIGIN_KEYS, 2, 2),
};
inline constexpr Cue part5[] = {
    act(5655750, CUE_BUMP | CUE_ORIGIN | CUE_RESET_TRAVEL),
    act(5934500, CUE_BUMP | CUE_ORIGIN | CUE_RESET_TRAVEL),
    act(6213250, CUE_BUMP | CUE_ORIGIN | CUE_RESET_TRAVEL),
};
inline constexpr Cue part6[] = {
    act(6771125, KEYS, 0, 0), act(7050250, KEYS, 0, 0), act(7329375, KEYS, 0, 0), act(7608500, KEYS | CUE_ORIGIN, 0, 0),
    act(7887625, KEYS, 0, 0), act(8166750, KEYS, 0, 0), act(8445875, KEYS, 0, 2),
};
inline constexpr Cue part7[] = {act(9600000, CUE_RESET_TRAVEL | CUE_ORIGIN)};
inline constexpr Cue part8[] = {mark(10160000), mark(10440000), mark(10720000)};
inline constexpr Cue part9[] = {act(11280000, CUE_RESET_TRAVEL), act(11560000, CUE_RESET_TRAVEL),
                                act(11840000, CUE_RESET_TRAVEL)};

template <int N>
constexpr PartScript part(uint32_t end, uint8_t setsOrigin, const Cue (&cues)[N], int8_t waitingPath = NO_PATH) {
  return {end, setsOrigin, N, cues, waitingPath};
}

// Part 0 ends at the first non-zero position and starts part 1's path at 0; part 10's end
// finishes the show.
inline constexpr PartScript PARTS[PART_COUNT] = {
    {0, 1, 0, nullptr},       part(1980000, 1, part1),  part(3100000, 1, part2),    part(4213000, 1, part3),
    part(5377000, 1, part4),  part(6492000, 1, part5),  part(8725000, 0, part6, 8), part(9880000, 0, part7),
    part(11000000, 0, part8), part(12120000, 0, part9), {12800000, 0, 0, nullptr},
};

}  // namespace cuetable

inline constexpr const PartScript (&partScripts)[PART_COUNT] = cuetable::PARTS;

// Part k starts where part k - 1 ends (part 0 at 0).
constexpr uint32_t partStart(int part) { return part > 0 ? partScripts[part - 1].end : 0; }
