// The triangle record handed from the mesh pipeline to the fillers, its outcodes and the material modes.
#pragma once

#include <cstdint>

#include "fx2d/drawstate.h"

// One corner: screen position in whole pixels, depth (larger is nearer) and texture position in texels.
struct JobVertex {
  int32_t x, y, z, u, v;
};

// Three corners in a row, fifteen words. Scratch: the fillers and the clipper rewrite it.
struct PolyJob {
  JobVertex v[3];
};

// The one job of the program, filled by the mesh pipeline for each face.
extern PolyJob polyJob;

// The job's corners all on one column or all on one row: nothing to fill.
inline bool jobFlat() {
  const JobVertex* v = polyJob.v;
  return (v[0].x == v[1].x && v[1].x == v[2].x) || (v[0].y == v[1].y && v[1].y == v[2].y);
}

// Every corner of the job on the page.
inline bool jobOnPage() {
  const JobVertex* v = polyJob.v;
  return onPage(v[0].x, v[0].y) && onPage(v[1].x, v[1].y) && onPage(v[2].x, v[2].y);
}

// Outcode bits of a corner against the clip volume; a corner exactly on a bound is inside.
constexpr uint32_t OUT_TOP = 0x01;     // y < clipYMin
constexpr uint32_t OUT_BOTTOM = 0x02;  // y > clipYMax
constexpr uint32_t OUT_LEFT = 0x04;    // x < clipXMin
constexpr uint32_t OUT_RIGHT = 0x08;   // x > clipXMax
constexpr uint32_t OUT_ZMIN = 0x10;    // z < clipZMin
constexpr uint32_t OUT_ZMAX = 0x20;    // z > clipZMax

// Material modes, the values of the modeTable entries. Any value not listed draws as MODE_TEXTURED.
constexpr int32_t MODE_TEXTURED = 0;   // textureA stored (perspective-correct when perspective is 1)
constexpr int32_t MODE_ENVMAP = 1;     // as MODE_TEXTURED; only the pipeline's u, v differ
constexpr int32_t MODE_FLAT = 2;       // colour stored
constexpr int32_t MODE_FLAT_OR = 3;    // colour ORed into the page
constexpr int32_t MODE_TEX_BLEND = 4;  // textureA texel ORed over a quarter of the old pixel
constexpr int32_t MODE_TEX_KEYED = 5;  // textureB texel stored unless it is 0

// Outcode of a point against the clip rectangle (x and y bits only), as the line clipper uses it.
inline uint32_t rectOutcode(int32_t x, int32_t y, const DrawState& d = drawState) {
  uint32_t code = 0;
  if (y < d.clipYMin) code |= OUT_TOP;
  else if (y > d.clipYMax) code |= OUT_BOTTOM;
  if (x < d.clipXMin) code |= OUT_LEFT;
  else if (x > d.clipXMax) code |= OUT_RIGHT;
  return code;
}

// Outcode of a corner against the whole clip volume.
inline uint32_t jobOutcode(int32_t x, int32_t y, int32_t z, const DrawState& d = drawState) {
  uint32_t code = rectOutcode(x, y, d);
  if (z < d.clipZMin) code |= OUT_ZMIN;
  else if (z > d.clipZMax) code |= OUT_ZMAX;
  return code;
}
