#include "script/demostate.h"

DemoState demoState = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 10, 6, 7, {}};

TransformSet* currentTransforms = nullptr;
SceneObject* currentObject = nullptr;
CameraPath* cameraPath = nullptr;
uint32_t pathOrigin = 0;
int pathFirstKey = 2;
int pathKeyStep = 0;
uint8_t orbitMode = 0;

void setOrbitMode(int m) { orbitMode = static_cast<uint8_t>(m & 0xFF); }
