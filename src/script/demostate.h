// The demo state: part and cue, the per-part counters, the loading snapshot. The animation
// registers it steers live with the 3D engine that reads them (engine3d/animregisters.h).
#pragma once

#include <cstdint>

#include "engine3d/animregisters.h"
#include "runtime/page.h"

struct DemoState {
  int part;              // 0..10
  int cue;               // cue inside the current part
  uint8_t finished;      // 1 when the script has ended
  int loadProgress;      // last loading checkpoint, 0..319
  uint8_t phase;         // cycling counter
  uint16_t tick;         // frame counter
  int countA;
  int countB;
  uint16_t countC;
  uint16_t countD;
  int animFrame;         // current vertex-animation frame
  int dropCount;         // 53-frame cycle of part 5
  int p4FrameA, p4FrameB, p4FrameC;
  // The first 236 rows of a loading-screen frame, then four rows that stay black: part 1's wipe
  // covers 240 rows and reads them as black instead of reading past the snapshot.
  alignas(16) Page snapshot;
};

extern DemoState demoState;
