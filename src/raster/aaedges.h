// A wireframe's edges drawn one after the other as anti-aliased lines between projected points,
// as one plain record, so that the console build's ARM loop (aaedges_arm.S) can stand in for the
// portable one and be checked against it. The clip rectangle lies within the page: an edge with
// both ends inside it is drawn, one with both ends beyond the same side of it is skipped (clipAALine
// draws nothing for it), and the first other one stops the loop and is left to clipAALineAt.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/armlayout.h"
#include "raster/lines.h"
#include "raster/projected.h"

struct AAEdges {
  const EdgeList* edges;  // `count` records
  int32_t count;
  int32_t offset;                 // added to each vertex number, taken as signed 16-bit
  int32_t last;                   // vertex numbers 1..last are drawn (last >= 0); edges naming others are skipped
  const ProjectedVertex* points;  // indexed by vertex number
  uint16_t* page;
  const uint16_t* ramp;
  // The clip rectangle, within the page: columns xLo..xLo + xSpan, rows yLo..yLo + ySpan, both
  // spans >= 0.
  int32_t xLo, xSpan, yLo, ySpan;
};
// The ARM loop's view, checked wherever pointers are 4 bytes (the console and web builds).
static_assert(sizeof(void*) != 4 ||
              (offsetof(AAEdges, points) == ASM_AA_EDGES_POINTS && offsetof(AAEdges, page) == ASM_AA_EDGES_PAGE &&
               offsetof(AAEdges, ramp) == ASM_AA_EDGES_RAMP && offsetof(AAEdges, xLo) == ASM_AA_EDGES_RECT));

// Draws edges from, from + 1, ... as drawAALine would between their ends (the end with the smaller
// column first), skipping those with a vertex outside 1..last and those beyond one side; returns
// the first edge that needs clipping, or count when every edge is done.
int32_t drawAAEdges(const AAEdges& job, int32_t from);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (aaedges_arm.S), pixel for pixel.
extern "C" int32_t drawAAEdgesArm(const AAEdges* job, int32_t from);
#endif

// The one the show calls: the ARM loop in the console build, the portable one elsewhere.
inline int32_t drawAAEdgesFast(const AAEdges& job, int32_t from) {
#ifdef AFTERGLOW_ARM_ASM
  return drawAAEdgesArm(&job, from);
#else
  return drawAAEdges(job, from);
#endif
}
