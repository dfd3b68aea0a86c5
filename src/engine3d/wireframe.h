// A mesh drawn as its edges: anti-aliased lines between the vertices the last drawObject projected.
#pragma once

#include <cstdint>

#include "engine3d/sceneobject.h"
#include "raster/lines.h"

// clipAALine for every edge of the list, between the screen positions that the last drawObject
// left in projectedVertices; the vertex numbers are (number + offset) taken as signed 16-bit.
// Nothing when the object is not ready; an edge naming a vertex outside 1..vertexCount is skipped.
void drawWireframe(const SceneObject& obj, const EdgeList* edges, int32_t count, int32_t offset);
