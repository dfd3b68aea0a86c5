// The demo state: part and cue, the per-part counters, the loading snapshot. The animation
// registers it steers live with the 3D engine that reads them (engine3d/animregisters.h).
#pragma once

#include <cstdint>

#include "engine3d/animregisters.h"
#include "base/page.h"

// The values are those at the start of the show.
struct DemoState {
  int part = 0;          // 0..10
  int cue = 0;           // cue inside the current part
  uint8_t finished = 0;  // 1 when the script has ended
  int loadProgress = 0;  // last loading checkpoint, 0..319
  uint8_t phase = 0;     // cycling counter
  uint16_t tick = 0;     // frame counter
  int countA = 0;
  int countB = 0;
  uint16_t countC = 0;
  uint16_t countD = 3;
  int animFrame = 0;  // current vertex-animation frame
  int dropCount = 0;  // 53-frame cycle of part 5
  int p4FrameA = 10, p4FrameB = 6, p4FrameC = 7;
  // The first 236 rows of a loading-screen frame, then four rows that stay black: part 1's wipe
  // covers 240 rows and reads them as black instead of reading past the snapshot.
  alignas(16) Page snapshot = {};
};

extern DemoState demoState;

// Back to the values at the start, for a show that runs again in the same process.
void resetDemoState();
