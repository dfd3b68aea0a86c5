// The demo state: part and cue, the per-part counters and the loading snapshot.
#pragma once

#include <cstdint>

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
  uint16_t countD;       // starts at 3
  int animFrame;         // current vertex-animation frame
  int dropCount;         // 53-frame cycle of part 5
  int p4FrameA, p4FrameB, p4FrameC;  // start at 10, 6, 7
  uint8_t snapshot[151040];          // first 236 rows of a loading-screen frame
};

extern DemoState demoState;
