#include "engine3d/pipeline.h"

#include "base/pixelwork.h"
#include "engine3d/facelist.h"
#include "engine3d/projection.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "raster/drawjob.h"
#include "raster/polyjob.h"

ProjectedVertex projectedVertices[VERTEX_SLOTS];
uint16_t envCoords[VERTEX_SLOTS];
DrawEntry drawList[MAX_FACES];
int32_t drawListLength;

// Each projected vertex's outcode, made once per vertex rather than once per face corner.
static uint8_t vertexOutcodes[VERTEX_SLOTS];

// Mode of a material; materials outside the table have none (-1): unlit, not env-mapped.
static int32_t materialMode(int32_t material) {
  return material >= 0 && material < 16 ? drawState.modeTable[material] : -1;
}

// One loop for each kind of object, so that the rotate-and-project loop carries no tests of what
// it must make besides the screen position. Outcodes and environment texels are for the faces; a
// point cloud has none.
static void projectVertices(const SceneObject& obj, const TransformSet& transforms, int32_t centreX, int32_t centreY,
                            int32_t depthOffset, int32_t shift) {
  const ProjectJob job = {obj.vertices,    obj.vertexNormals, transforms.matrix,
                          obj.vertexCount, projectedVertices, vertexOutcodes,
                          envCoords,       &drawState,        wrapAdd(depthOffset, PROJECTION_DEPTH),
                          centreX,         centreY,           shift & 31};
  if (obj.faceCount == 0) projectVerticesFast<false, false>(job);
  else if (drawState.envMap == 0) projectVerticesFast<true, false>(job);
  else projectVerticesFast<true, true>(job);
}

// The kept faces' entries in face order; the drawing state keeps the ramp of the last of them.
static void collectFaces(const SceneObject& obj, const TransformSet& transforms) {
  const FaceJob job = {obj.faces,           projectedVertices, vertexOutcodes, obj.vertices, transforms.matrix,
                       drawState.modeTable, shadeRamps,        drawList,       obj.faceCount};
  const int32_t length = collectFaceListFast(job);
  drawListLength = length;
  if (length > 0) {
    const int32_t last = (drawList[length - 1].packedFace >> 16) & 0x7FFF;
    drawState.ramp = obj.faces[last].material == 2 ? shadeRampA : shadeRampB;
  }
}

// Stable ascending order by depthKey, far faces first; equal keys keep their face order. That order
// is unique, so any stable sort gives it: short lists are merged bottom-up, long ones whose keys
// span a short range are counted into one bucket a key, and the others go through byte-wise radix
// passes over the keys' range, as many as the range needs.
static DrawEntry sortScratch[MAX_FACES];
constexpr int32_t RADIX_FROM = 256;     // below this, merging costs less than the bucket counts
constexpr uint32_t KEY_BUCKETS = 1024;  // key ranges below this take the one counting pass
static uint32_t keyStart[KEY_BUCKETS];

static void mergeRuns(const DrawEntry* src, DrawEntry* dst, int32_t lo, int32_t mid, int32_t hi) {
  int32_t i = lo, j = mid, k = lo;
  while (i < mid && j < hi) dst[k++] = src[j].depthKey < src[i].depthKey ? src[j++] : src[i++];
  while (i < mid) dst[k++] = src[i++];
  while (j < hi) dst[k++] = src[j++];
}

// Sorts n entries of drawList; returns where the result is (drawList or sortScratch).
static DrawEntry* mergeSort(int32_t n) {
  DrawEntry* src = drawList;
  DrawEntry* dst = sortScratch;
  for (int32_t width = 1; width < n; width *= 2) {
    for (int32_t lo = 0; lo < n; lo += 2 * width) {
      const int32_t mid = lo + width < n ? lo + width : n;
      const int32_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      mergeRuns(src, dst, lo, mid, hi);
    }
    DrawEntry* t = src;
    src = dst;
    dst = t;
  }
  return src;
}

// One bucket for each key from lowest to lowest + range (range < KEY_BUCKETS): one pass, where the
// byte-wise passes would take two for a range of 256 or more.
static DrawEntry* countingSort(int32_t n, int32_t lowest, uint32_t range) {
  for (uint32_t k = 0; k <= range; ++k) keyStart[k] = 0;
  auto bucket = [lowest](const DrawEntry& e) {
    return static_cast<uint32_t>(e.depthKey) - static_cast<uint32_t>(lowest);
  };
  for (int32_t i = 0; i < n; ++i) ++keyStart[bucket(drawList[i])];
  uint32_t sum = 0;
  for (uint32_t k = 0; k <= range; ++k) {
    const uint32_t count = keyStart[k];
    keyStart[k] = sum;
    sum += count;
  }
  for (int32_t i = 0; i < n; ++i) sortScratch[keyStart[bucket(drawList[i])]++] = drawList[i];
  return sortScratch;
}

static DrawEntry* radixSort(int32_t n) {
  int32_t lowest = drawList[0].depthKey, highest = lowest;
  for (int32_t i = 1; i < n; ++i) {
    const int32_t k = drawList[i].depthKey;
    lowest = k < lowest ? k : lowest;
    highest = k > highest ? k : highest;
  }
  const uint32_t range = static_cast<uint32_t>(highest) - static_cast<uint32_t>(lowest);
  if (range < KEY_BUCKETS) return countingSort(n, lowest, range);
  DrawEntry* src = drawList;
  DrawEntry* dst = sortScratch;
  for (uint32_t shift = 0; shift < 32 && (range >> shift) != 0; shift += 8) {
    uint32_t start[256] = {};
    auto digit = [lowest, shift](const DrawEntry& e) {
      return ((static_cast<uint32_t>(e.depthKey) - static_cast<uint32_t>(lowest)) >> shift) & 255;
    };
    for (int32_t i = 0; i < n; ++i) ++start[digit(src[i])];
    uint32_t sum = 0;
    for (uint32_t& s : start) {
      const uint32_t count = s;
      s = sum;
      sum += count;
    }
    for (int32_t i = 0; i < n; ++i) dst[start[digit(src[i])]++] = src[i];
    DrawEntry* t = src;
    src = dst;
    dst = t;
  }
  return src;
}

static void sortDrawList() {
  const int32_t n = drawListLength;
  const DrawEntry* sorted = n < RADIX_FROM ? mergeSort(n) : radixSort(n);
  if (sorted != drawList)
    for (int32_t i = 0; i < n; ++i) drawList[i] = sorted[i];
}

// What drawing the faces leaves behind without drawing them: the colour and material of the
// last face drawn, the nearest (the last of the stable ascending order).
static void keepLastFace(const SceneObject& obj) {
  if (drawListLength == 0) return;
  int32_t last = 0;
  for (int32_t i = 1; i < drawListLength; ++i) {
    if (drawList[i].depthKey >= drawList[last].depthKey) last = i;
  }
  const uint32_t packed = drawList[last].packedFace;
  drawState.colour = packed & 0xFFFF;
  drawState.materialIndex = static_cast<uint16_t>(obj.faces[(packed >> 16) & 0x7FFF].material);
}

static void drawFaces(const SceneObject& obj) {
  const bool env = drawState.envMap != 0;
  for (int32_t i = 0; i < drawListLength; ++i) {
    const uint32_t packed = drawList[i].packedFace;
    const MeshFace& face = obj.faces[(packed >> 16) & 0x7FFF];
    const int32_t corners[3] = {face.a, face.b, face.c};
    const bool envFace = env && materialMode(face.material) == MODE_ENVMAP;
    const int32_t stored[6] = {face.ua, face.va, face.ub, face.vb, face.uc, face.vc};
    for (int k = 0; k < 3; ++k) {
      const ProjectedVertex& p = projectedVertices[corners[k]];
      JobVertex& jv = polyJob.v[k];
      jv.x = p.sx;
      jv.y = p.sy;
      jv.z = p.z;
      if (envFace) {
        const uint16_t e = envCoords[corners[k]];
        jv.u = e & 255;
        jv.v = e >> 8;
      } else {
        jv.u = stored[2 * k];
        jv.v = stored[2 * k + 1];
      }
    }
    drawState.colour = packed & 0xFFFF;
    drawState.materialIndex = static_cast<uint16_t>(face.material);
    if (packed & PACKED_CLIP_BIT) clipAndDrawJob();
    else drawJob();
  }
}

void drawObject(const SceneObject& obj, const TransformSet& transforms, int32_t centreX, int32_t centreY,
                int32_t depthOffset, int32_t shift) {
  if (obj.ready == 0) return;
  if (obj.vertexCount > 0) projectVertices(obj, transforms, centreX, centreY, depthOffset, shift);
  if (obj.faceCount == 0) return;
  collectFaces(obj, transforms);
  if (skipPixels) return keepLastFace(obj);
  sortDrawList();
  drawFaces(obj);
}
