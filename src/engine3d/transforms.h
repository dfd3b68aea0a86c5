// The sixteen group transforms that rotate the vertices of each vertex group, their per-frame
// animation (spin mode, or a camera path driving transform 0 in path mode), and the camera
// paths built from the asset bank.
#pragma once

#include <cstdint>

#include "base/fixedpoint.h"

constexpr int TRANSFORMS = 16;
constexpr int CAMERA_PATHS = 12;
constexpr int MAX_PATH_KEYS = 32;
constexpr int32_t PATH_KEY_INTERVAL = 400;  // time units per key interval
constexpr int32_t PATH_CYCLE = 2400;        // six intervals per cycle

// Transform records k = 0..15 as parallel arrays. The accumulators count eighths of an angle
// unit (angle = accumulator >> 3); the spins are added to them every animation step.
struct TransformSet {
  Mat4 matrix[TRANSFORMS];
  int32_t yaw[TRANSFORMS], pitch[TRANSFORMS], roll[TRANSFORMS];
  int32_t yawSpin[TRANSFORMS], pitchSpin[TRANSFORMS], rollSpin[TRANSFORMS];
};

extern TransformSet transformSet;

// w, x, y, z: a rotation of length 256; px, py, pz: a position the evaluation does not use.
struct PathKey {
  int32_t w, x, y, z;
  int32_t px, py, pz;
};

struct CameraPath {
  int32_t keyCount;  // at most MAX_PATH_KEYS
  PathKey keys[MAX_PATH_KEYS];
};

// Twelve paths; at program start every key is (256, 0, 0, 0, 0, 0, 0) and keyCount is 0.
extern CameraPath cameraPaths[CAMERA_PATHS];

// Every matrix to the identity (accumulators and spins untouched).
void resetTransforms(TransformSet& set);

// yawSpin[k] = 2a, pitchSpin[k] = 2b, rollSpin[k] = 2c (of transformSet).
void setSpin(int32_t k, int32_t a, int32_t b, int32_t c);

// One animation step of transformSet at time t (music position >> 9), steered by the
// animation registers orbitMode, cameraPath, pathOrigin, pathFirstKey and pathKeyStep.
// In path mode the phase is (t - (pathOrigin >> 9)) mod 2400, so a path starts at phase 0.
void animateTransforms(uint32_t t);

// Sets transformSet.matrix[0] from the path at phase 0..2399; advances pathKeyStep and may
// reset pathFirstKey.
void evaluateCameraPath(const CameraPath& path, uint32_t phase);

// Fills a path from a camera-path asset: a signed 32-bit key count, then px, py, pz, w, x, y, z
// per key (signed 32-bit, machine order). Counts above 32 are limited to 32, negative ones
// to 0.
void buildCameraPath(const int32_t* source, CameraPath& path);

// Paths 0..10 from the bank's camera-path assets. Runs once at start-up, after prepareAssets.
void prepareCameraPaths();
