// The mesh pipeline's rotate-and-project loop as one plain record and a function of it, so that the
// console build's ARM loop (projection_arm.S) can stand in for the portable one and be checked
// against it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/armlayout.h"
#include "base/fixedpoint.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/drawstate.h"
#include "raster/polyjob.h"
#include "raster/projected.h"

struct ProjectJob {
  const MeshVertex* vertices;  // indexed by vertex number, 1..last
  const Vec3* normals;         // the vertex normals (read for environment texels)
  const Mat4* matrices;        // the group transforms (TRANSFORMS of them)
  int32_t last;
  ProjectedVertex* out;
  uint8_t* outcodes;      // each vertex's outcode against clip's volume
  uint16_t* envTexels;    // u in the low byte, v in the high one
  const DrawState* clip;  // the clip volume
  int32_t k;              // depthOffset + PROJECTION_DEPTH
  int32_t centreX, centreY;
  int32_t shift;  // 0..31
};
// The ARM loop's view, checked wherever pointers are 4 bytes (the console and web builds).
static_assert(sizeof(void*) != 4 ||
              (offsetof(ProjectJob, k) == ASM_PROJECT_K && sizeof(MeshVertex) == ASM_MESH_VERTEX_BYTES &&
               sizeof(Mat4) == 64 && sizeof(Vec3) == 12 && offsetof(DrawState, clipXMin) == ASM_DRAW_STATE_CLIP));
static_assert(SMALL_DIVISORS == ASM_SMALL_DIVISORS);
static_assert(offsetof(DrawState, clipYMin) == offsetof(DrawState, clipXMin) + 4 &&
              offsetof(DrawState, clipXMax) == offsetof(DrawState, clipXMin) + 8 &&
              offsetof(DrawState, clipYMax) == offsetof(DrawState, clipXMin) + 12 &&
              offsetof(DrawState, clipZMin) == offsetof(DrawState, clipXMin) + 16 &&
              offsetof(DrawState, clipZMax) == offsetof(DrawState, clipXMin) + 20);

// Vertex i rotated by its group's matrix and projected: its screen position and rotated z, and
// with kFaces its outcode, with kEnv its environment texel from the rotated vertex normal.
template <bool kFaces, bool kEnv>
inline void projectVertex(const ProjectJob& job, int32_t i) {
  const MeshVertex& v = job.vertices[i];
  const Mat4& m = job.matrices[v.group & (TRANSFORMS - 1)];
  Vec3 r;
  matMulVec(r, m, {v.x, v.y, v.z});
  int32_t d = wrapAdd(divTrunc(wrapSub(job.k, wrapMul(256, r.z)), 1000), 1);
  if (d == 0) d = 1;
  ProjectedVertex& p = job.out[i];
  p.sx = wrapAdd(job.centreX, divTruncSmall(wrapShl(wrapNeg(r.x), job.shift), d));
  p.sy = wrapAdd(job.centreY, divTruncSmall(wrapShl(wrapNeg(r.y), job.shift), d));
  p.z = r.z;
  if constexpr (kFaces) job.outcodes[i] = static_cast<uint8_t>(jobOutcode(p.sx, p.sy, p.z, *job.clip));
  if constexpr (kEnv) {
    Vec3 n;
    matMulVec(n, m, job.normals[i]);
    job.envTexels[i] = static_cast<uint16_t>(((128 + (n.x >> 1)) & 255) | (((128 + (n.y >> 1)) & 255) << 8));
  }
}

// Vertices from, from + 1, ... last; returns last + 1.
template <bool kFaces, bool kEnv>
int32_t projectVerticesFrom(const ProjectJob& job, int32_t from) {
  for (int32_t i = from; i <= job.last; ++i) projectVertex<kFaces, kEnv>(job, i);
  return job.last + 1;
}

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (projection_arm.S) for the points of an object without faces
// and for the vertices of one with faces and environment texels, except that each stops at a vertex
// whose divisor lies outside the table of inverses (2 to SMALL_DIVISORS - 1 in magnitude) and
// returns it undone.
extern "C" {
int32_t projectPointsArm(const ProjectJob* job, int32_t from);
int32_t projectEnvVerticesArm(const ProjectJob* job, int32_t from);
}
#endif

// The one the pipeline calls: every vertex from 1 on, through the ARM loop in the console build
// where it has one (each vertex it leaves through the portable one), the portable loop elsewhere.
template <bool kFaces, bool kEnv>
inline void projectVerticesFast(const ProjectJob& job) {
#ifdef AFTERGLOW_ARM_ASM
  if constexpr (kFaces == kEnv) {
    for (int32_t i = 1; i <= job.last; ++i) {
      i = kFaces ? projectEnvVerticesArm(&job, i) : projectPointsArm(&job, i);
      if (i <= job.last) projectVertex<kFaces, kEnv>(job, i);
    }
    return;
  }
#endif
  projectVerticesFrom<kFaces, kEnv>(job, 1);
}
