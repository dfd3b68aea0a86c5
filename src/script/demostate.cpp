#include "script/demostate.h"

#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"

DemoState demoState = {
    .part = 0,
    .cue = 0,
    .finished = 0,
    .loadProgress = 0,
    .phase = 0,
    .tick = 0,
    .countA = 0,
    .countB = 0,
    .countC = 0,
    .countD = 3,
    .animFrame = 0,
    .dropCount = 0,
    .p4FrameA = 10,
    .p4FrameB = 6,
    .p4FrameC = 7,
    .snapshot = {},
};

// The start-up values, so that no register is ever null.
TransformSet* currentTransforms = &transformSet;
SceneObject* currentObject = &sceneObjects[0];
CameraPath* cameraPath = &cameraPaths[0];
uint32_t pathOrigin = 0;
int pathFirstKey = 2;
int pathKeyStep = 0;
uint8_t orbitMode = 0;

void setOrbitMode(int m) { orbitMode = static_cast<uint8_t>(m & 0xFF); }

void selectObject(int slot) { currentObject = &sceneObjects[slot >= 0 && slot < OBJECT_SLOTS ? slot : 0]; }
