#include "engine3d/wireframe.h"
#include "base/pixelwork.h"

#include "engine3d/pipeline.h"
#include "fx2d/drawstate.h"
#include "raster/aaedges.h"

void drawWireframe(const SceneObject& obj, const EdgeList* edges, int32_t count, int32_t offset) {
  if (skipPixels) return;
  if (obj.ready == 0) return;
  const int32_t vertices = obj.vertexCount < MAX_VERTICES ? obj.vertexCount : MAX_VERTICES;
  const int32_t last = vertices > 0 ? vertices : 0;
  // The edges that need no clipping go in runs, each one that does between them; so while the
  // clip rectangle lies within the page (as it always does in the show).
  const DrawState& d = drawState;
  const bool runs = 0 <= d.clipXMin && d.clipXMin <= d.clipXMax && d.clipXMax < PAGE_WIDTH && 0 <= d.clipYMin &&
                    d.clipYMin <= d.clipYMax && d.clipYMax < PAGE_HEIGHT;
  const int32_t xSpan = runs ? d.clipXMax - d.clipXMin : 0, ySpan = runs ? d.clipYMax - d.clipYMin : 0;
  const AAEdges job = {edges,      count, offset,     last, projectedVertices, d.targetPage->pixels, d.ramp,
                       d.clipXMin, xSpan, d.clipYMin, ySpan};
  for (int32_t e = 0; e < count; ++e) {
    if (runs) e = drawAAEdgesFast(job, e);
    if (e == count) break;
    const int32_t a = static_cast<int16_t>(static_cast<uint16_t>(edgeVertex(edges, e, 0) + offset));
    const int32_t b = static_cast<int16_t>(static_cast<uint16_t>(edgeVertex(edges, e, 1) + offset));
    // A number outside the object's vertices would read past what the last draw projected.
    if (a < 1 || a > last || b < 1 || b > last) continue;
    clipAALineAt(projectedVertices[a].sx, projectedVertices[a].sy, projectedVertices[b].sx, projectedVertices[b].sy);
  }
}
