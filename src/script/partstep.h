// Pieces the parts' set-ups and timeline steps share: wrapping counters, vertex-animation frames
// and cleared angles.
#pragma once

#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"

// Adds `add`, wrapping in the counter's own width, and stores `reset` when the result is above `limit`.
template <class T>
void stepAbove(T& value, int add, int limit, int reset) {
  value = static_cast<T>(value + add);
  if (value > limit) value = static_cast<T>(reset);
}

// Frame k of a vertex-animation table, written over vertices first .. first + n - 1 (n: the
// table's vertices).
inline void vertexFrame(SceneObject& object, const VertexAnimation& a, int k, int first) {
  setVertexFrame(object, a.frame(k), a.vertices, first);
}

// Transform r's angles to 0 (its matrix and spin are left as they are).
inline void zeroAngles(int r) {
  transformSet.yaw[r] = 0;
  transformSet.pitch[r] = 0;
  transformSet.roll[r] = 0;
}
