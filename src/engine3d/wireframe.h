// A mesh drawn as its edges: anti-aliased lines between the vertices the last drawObject projected.
#pragma once

#include <cstdint>

#include "engine3d/sceneobject.h"
#include "fx2d/bank.h"
#include "raster/lines.h"

// clipAALine for every edge of the list, between the screen positions that the last drawObject
// left in projectedVertices; the vertex numbers are (number + offset) taken as signed 16-bit.
// Nothing when the object is not ready; an edge naming a vertex outside 1..vertexCount is skipped.
void drawWireframe(const SceneObject& obj, const EdgeList* edges, int32_t count, int32_t offset);

// The same over every edge of one of the bank's edge lists (its size says how many).
inline void drawWireframe(const SceneObject& obj, const BankAsset& edges, int32_t offset) {
  drawWireframe(obj, edges.data, static_cast<int32_t>(edges.size / EDGE_RECORD_BYTES), offset);
}
