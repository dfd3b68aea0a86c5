// The mesh pipeline's face pass (cull, outcodes, depth key, head-light shade) as one plain record and
// a function of it, so that the console build's ARM loop (facelist_arm.S) can stand in for the
// portable one and be checked against it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/armlayout.h"
#include "base/fixedpoint.h"
#include "engine3d/pipeline.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/colour.h"
#include "raster/polyjob.h"
#include "raster/projected.h"

struct FaceJob {
  const MeshFace* faces;             // indexed by face number, 1..last
  const ProjectedVertex* projected;  // indexed by vertex number
  const uint8_t* outcodes;           // each vertex's outcode
  const MeshVertex* vertices;        // the group of corner a picks a lit face's matrix
  const Mat4* matrices;              // the group transforms (TRANSFORMS of them)
  const int32_t* modes;              // the drawing mode of materials 0..15
  const uint16_t* ramps;             // the face ramps: A (material 2), then B (every other)
  DrawEntry* out;
  int32_t last;
};
// The ARM loop's view, checked wherever pointers are 4 bytes (the console and web builds).
static_assert(sizeof(void*) != 4 || sizeof(FaceJob) == 36);
static_assert(sizeof(MeshFace) == ASM_MESH_FACE_BYTES && offsetof(MeshFace, nx) == ASM_MESH_FACE_NORMAL &&
              offsetof(MeshFace, material) == 6 && offsetof(MeshFace, nz) == ASM_MESH_FACE_NORMAL + 4 &&
              offsetof(MeshVertex, group) == ASM_MESH_VERTEX_GROUP && sizeof(DrawEntry) == 8 && MODE_FLAT == 2 &&
              RAMP_ENTRIES == 64 && TRANSFORMS == 16);

// Faces 1..last in order: each drawn only when a, b, c run clockwise on the screen (y down; never a
// degenerate one) and not all three corners lie beyond one side of the clip volume. A kept face's
// entry: its depth key, the clip bit when any corner lies outside, its number and its colour, the
// ramp's entry 2, or for a flat-mode material a head-light index along the viewing axis (only the
// rotated normal's z counts). Returns the number of entries written.
inline int32_t collectFaceList(const FaceJob& job) {
  // The job's fields in locals: the entries written could otherwise alias them.
  const MeshFace* const faces = job.faces;
  const ProjectedVertex* const projected = job.projected;
  const uint8_t* const outcodes = job.outcodes;
  const int32_t* const modes = job.modes;
  const int32_t last = job.last;
  DrawEntry* out = job.out;
  for (int32_t f = 1; f <= last; ++f) {
    const MeshFace& face = faces[f];
    const ProjectedVertex& p0 = projected[face.a];
    const ProjectedVertex& p1 = projected[face.b];
    const ProjectedVertex& p2 = projected[face.c];
    const int32_t cross = wrapSub(wrapMul(wrapSub(p1.sx, p0.sx), wrapSub(p2.sy, p0.sy)),
                                  wrapMul(wrapSub(p2.sx, p0.sx), wrapSub(p1.sy, p0.sy)));
    if (cross <= 0) continue;
    const int32_t depthKey = wrapAdd(wrapAdd(p0.z, p1.z), p2.z) >> 3;
    const uint32_t c0 = outcodes[face.a], c1 = outcodes[face.b], c2 = outcodes[face.c];
    if ((c0 & c1 & c2) != 0) continue;
    const uint32_t clip = (c0 | c1 | c2) != 0 ? PACKED_CLIP_BIT : 0;
    const int32_t material = face.material;
    int32_t index = 2;
    if (material >= 0 && material < 16 && modes[material] == MODE_FLAT) {
      Vec3 n;
      matMulVec(n, job.matrices[job.vertices[face.a].group & (TRANSFORMS - 1)], {face.nx, face.ny, face.nz});
      const int32_t light = n.z;
      if (light > 0) index = (light >> 3) + 2 < 63 ? (light >> 3) + 2 : 63;
    }
    // The ramp goes by the material number, not its mode.
    const uint16_t* ramp = job.ramps + (material == 2 ? 0 : RAMP_ENTRIES);
    *out++ = {depthKey, clip | (static_cast<uint32_t>(f) << 16) | ramp[index]};
  }
  return static_cast<int32_t>(out - job.out);
}

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (facelist_arm.S), entry for entry.
extern "C" int32_t collectFaceListArm(const FaceJob* job);
#endif

// The one the pipeline calls: the ARM loop in the console build, the portable one elsewhere.
inline int32_t collectFaceListFast(const FaceJob& job) {
#ifdef AFTERGLOW_ARM_ASM
  return collectFaceListArm(&job);
#else
  return collectFaceList(job);
#endif
}
