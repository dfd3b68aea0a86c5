/*
 * Holds the global scene objects and edits their geometry in place: vertex groups, scale,
 * position, texture coordinates and animation frames. Vertex and face loops start at 1, leaving
 * slot 0 as the spare. No edit here recomputes normals, so after a change of shape they stay stale
 * until prepareMesh runs.
 */
#include "engine3d/sceneobject.h"

SceneObject sceneObjects[OBJECT_SLOTS];
SceneObject scratchObject;

// Vertices, faces and their counts survive; clearing ready makes drawObject skip the object until
// prepareMesh sets it again.
void resetObject(SceneObject& obj) {
  for (MeshFace& f : obj.faces) f.nx = f.ny = f.nz = 0;
  for (Vec3& n : obj.vertexNormals) n = {0, 0, 0};
  obj.ready = 0;
}

static bool shapeable(const SceneObject& obj) { return obj.vertexCount != 0 && obj.vertexCount <= MAX_VERTICES; }

void setGroup(SceneObject& obj, int32_t group) {
  if (!shapeable(obj)) return;
  for (int i = 1; i <= obj.vertexCount; ++i) obj.vertices[i].group = static_cast<uint16_t>(group);
}

void scaleGroup(SceneObject& obj, int32_t g, int32_t s) {
  if (!shapeable(obj)) return;
  for (int i = 1; i <= obj.vertexCount; ++i) {
    MeshVertex& v = obj.vertices[i];
    // A negative g selects every vertex, which is how scaleAll reuses this loop.
    if (g >= 0 && v.group != g) continue;
    // s is a fraction of 256: s = 384 turns 100 into 38400 >> 8 = 150.
    v.x = wrapMul(s, v.x) >> 8;
    v.y = wrapMul(s, v.y) >> 8;
    v.z = wrapMul(s, v.z) >> 8;
  }
}

void scaleAll(SceneObject& obj, int32_t s) { scaleGroup(obj, -1, s); }

void translateGroup(SceneObject& obj, int32_t g, const Vec3& d) {
  if (!shapeable(obj)) return;
  for (int i = 1; i <= obj.vertexCount; ++i) {
    MeshVertex& v = obj.vertices[i];
    if (g >= 0 && v.group != g) continue;
    v.x = wrapAdd(v.x, d.x);
    v.y = wrapAdd(v.y, d.y);
    v.z = wrapAdd(v.z, d.z);
  }
}

void translateAll(SceneObject& obj, const Vec3& d) { translateGroup(obj, -1, d); }

void raiseVertices(SceneObject& obj, int32_t dy) {
  if (obj.vertexCount > MAX_VERTICES) return;
  for (int i = 1; i <= obj.vertexCount; ++i) obj.vertices[i].y = wrapAdd(obj.vertices[i].y, dy);
}

static void faceCoordsFromRecord(MeshFace& f, const uint8_t* p) {
  // Both coordinates wrap within 0..255: a u byte of 254 becomes 0, a v byte of 1 becomes 255.
  f.ua = (p[0] + 2) & 255;
  f.va = (-p[1]) & 255;
  f.ub = (p[2] + 2) & 255;
  f.vb = (-p[3]) & 255;
  f.uc = (p[4] + 2) & 255;
  f.vc = (-p[5]) & 255;
}

void applyFaceCoords(SceneObject& obj, const uint8_t* table) { applyFaceCoordsFrom(obj, table, 1); }

void applyFaceCoordsFrom(SceneObject& obj, const uint8_t* table, int32_t first) {
  if (first == 0) first = 1;
  if (obj.faceCount == 0 || first > obj.faceCount || first < 0) return;
  const int last = obj.faceCount <= MAX_FACES ? obj.faceCount : MAX_FACES;
  // The table's first six-byte record belongs to face first, not to face 1.
  for (int f = first; f <= last; ++f, table += 6) faceCoordsFromRecord(obj.faces[f], table);
}

void setVertexFrame(SceneObject& obj, const int16_t* frame, int32_t count, int32_t first) {
  if (first >= obj.vertexCount) return;
  uint16_t index = static_cast<uint16_t>(first);
  for (int32_t k = 0; k < count; ++k, ++index, frame += 3) {
    // count may run past the array, so the slot limit ends the copy.
    if (index >= VERTEX_SLOTS) break;
    MeshVertex& v = obj.vertices[index];
    v.x = frame[0];
    v.y = frame[1];
    v.z = frame[2];
  }
}
