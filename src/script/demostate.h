// The demo state (part and cue, the per-part counters, the loading snapshot) and the
// animation registers that the script writes and the 3D engine reads.
#pragma once

#include <cstdint>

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

// Animation registers. Start-up points them at the transform set, slot 0 and path 0.
struct TransformSet;
struct SceneObject;
struct CameraPath;

extern TransformSet* currentTransforms;  // the 16 group transforms handed to the mesh pipeline
extern SceneObject* currentObject;       // the scene object the 3D parts draw
extern CameraPath* cameraPath;           // the path evaluated in camera-path mode
extern uint32_t pathOrigin;              // music position at which the current path started
extern int pathFirstKey;                 // first key of the path's loop (start-up value 2)
extern int pathKeyStep;                  // key offset inside the loop
extern uint8_t orbitMode;                // 0: transforms 0..3 spin; otherwise camera-path mode

// currentObject = slot 0..11; any other value selects slot 0.
void selectObject(int slot);
// orbitMode = the low 8 bits of m.
void setOrbitMode(int m);
