// The mesh pipeline: drawObject rotates, projects, culls, shades, orders and hands each face
// of a scene object to the rasterizer, far to near. Its working storage stays valid until the
// next call; the wireframe primitive reads projectedVertices after a draw.
#pragma once

#include <cstdint>

#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "raster/projected.h"

constexpr int32_t PROJECTION_DEPTH = 660160;  // K = depthOffset + PROJECTION_DEPTH

struct DrawEntry {
  int32_t depthKey;     // (z0 + z1 + z2) >> 3
  uint32_t packedFace;  // bits 16-30 face number, bit 31 needs clipping, bits 0-15 colour
};

constexpr uint32_t PACKED_CLIP_BIT = 0x80000000u;

// Indexed by vertex number; entry 0 is never written and stays zero.
extern ProjectedVertex projectedVertices[VERTEX_SLOTS];
// Environment-map texel per vertex: u in the low byte, v in the high byte (not made for an object
// without faces, whose projection only its wireframe reads).
extern uint16_t envCoords[VERTEX_SLOTS];
// The faces that survived culling in the last call, sorted far to near.
extern DrawEntry drawList[MAX_FACES];
extern int32_t drawListLength;

// Draws the object into drawState.targetPage with the matrices of transforms, indexed by
// vertex group. centre: where the projection axis falls; depthOffset moves the object along
// the viewing axis (larger is farther); shift (0..31) is the projection scale as a power of
// two. Nothing happens while the object's ready is 0.
// It leaves three fields of drawState changed, which what is drawn after it reads: ramp
// (shadeRampA or shadeRampB, that of the last face kept after culling), colour and
// materialIndex (those of the last face drawn). Each stays as it was when no face is kept; every
// other field is untouched.
void drawObject(const SceneObject& obj, const TransformSet& transforms, int32_t centreX, int32_t centreY,
                int32_t depthOffset, int32_t shift);
