#include "engine3d/wireframe.h"
#include "base/pixelwork.h"

#include "engine3d/pipeline.h"

void drawWireframe(const SceneObject& obj, const EdgeList* edges, int32_t count, int32_t offset) {
  if (skipPixels) return;
  if (obj.ready == 0) return;
  const int32_t last = obj.vertexCount < MAX_VERTICES ? obj.vertexCount : MAX_VERTICES;
  for (int32_t e = 0; e < count; ++e) {
    const int32_t a = static_cast<int16_t>(static_cast<uint16_t>(edgeVertex(edges, e, 0) + offset));
    const int32_t b = static_cast<int16_t>(static_cast<uint16_t>(edgeVertex(edges, e, 1) + offset));
    // A number outside the object's vertices would read past what the last draw projected.
    if (a < 1 || a > last || b < 1 || b > last) continue;
    clipAALineAt(projectedVertices[a].sx, projectedVertices[a].sy, projectedVertices[b].sx, projectedVertices[b].sy);
  }
}
