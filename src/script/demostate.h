// The demo state: part and cue, the per-part counters, the loading snapshot. The animation
// registers it steers live with the 3D engine that reads them (engine3d/animregisters.h).
#pragma once

#include <cstdint>

#include "base/page.h"
#include "engine3d/animregisters.h"

// The values are those at the start of the show.
struct DemoState {
  int part = 0;          // 0 (the loading screen) .. PART_COUNT - 1
  int cue = 0;           // cue inside the current part
  uint8_t finished = 0;  // 1 when the script has ended
  int loadProgress = 0;  // last loading checkpoint, 0..319
  // Added to the frame's noise for the level a part's picture is drawn at (flickerLevel); each
  // part's step cycles it through its own window. Also the panorama's level in parts 0 and 4 and
  // the logo's grey in part 10.
  uint8_t shadePhase = 0;
  uint16_t tick = 0;  // frames stepped: the noise texel the flicker reads
  // The column the part's scrolling text has reached: part 2's scroller, part 6's captions on the
  // screen texture, part 7's ticker and part 10's (whose end also narrows part 10's phase window).
  int scrollColumn = 0;
  // How far the object has come in depth (and parts 1 and 4's tunnels with it); cues reset it.
  int travel = 0;
  // The panorama's window: its left column (the loading progress in part 0, a drift in part 4)
  // and its top row.
  uint16_t panoramaColumn = 0;
  uint16_t panoramaRow = 3;
  int animFrame = 0;  // current vertex-animation frame
  int dropCount = 0;  // 53-frame cycle of part 5
  // Part 4's squid: the frames of its fins' table and of its two long tentacles' tables.
  int finFrame = 10, tentacleFrameB = 6, tentacleFrameC = 7;
  // The first 236 rows of a loading-screen frame, then four rows that stay black: part 1's wipe
  // covers 240 rows and reads them as black instead of reading past the snapshot.
  alignas(16) Page snapshot = {};
};

extern DemoState demoState;

// Back to the values at the start, for a show that runs again in the same process.
void resetDemoState();
