// The animation registers: which transforms, object and camera path the 3D engine animates and
// draws. The script writes them, the engine's transforms and the parts read them.
#pragma once

#include <cstdint>

struct TransformSet;
struct SceneObject;
struct CameraPath;

// They start (and start-up sets them again) at the transform set, slot 0 and path 0.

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
