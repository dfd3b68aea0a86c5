// A mesh vertex on the screen, as the mesh pipeline leaves it and the wireframe's edges read it.
#pragma once

#include <cstdint>

#include "base/armlayout.h"

struct ProjectedVertex {
  int32_t sx, sy;  // screen column and row
  int32_t z;       // rotated z, model units, larger is nearer
};
static_assert(sizeof(ProjectedVertex) == ASM_PROJECTED_VERTEX_BYTES);
