/*
 * Defines the shared animation globals and two setters that force their argument into range, so
 * slot -1 selects object 0 and mode 256 stores 0.
 */
#include "engine3d/animregisters.h"

#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"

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
