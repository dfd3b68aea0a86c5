// Scene objects: the record that holds one renderable 3D object, the twelve object slots,
// the loader's scratch object, and the operations that shape and animate them.
//
// Vertex and face numbers are 1-based; index 0 of vertices, faces and vertexNormals is a
// spare slot (a face corner 0 names the spare vertex).
#pragma once

#include <cstdint>

#include "base/fixedpoint.h"

constexpr int MAX_VERTICES = 10383;             // real vertices 1..10,383
constexpr int MAX_FACES = 10384;                // real faces 1..10,384
constexpr int VERTEX_SLOTS = MAX_VERTICES + 1;  // 10,384 entries including the spare
constexpr int FACE_SLOTS = MAX_FACES + 1;       // 10,385 entries including the spare
constexpr int OBJECT_SLOTS = 12;

struct MeshVertex {
  int32_t x, y, z;  // model units
  uint16_t group;   // which of the 16 group transforms rotates it
};

// Each field as narrow as its values (read as 32-bit ints), so that the face passes of the draw,
// which read the corners and material of every face, find several faces in each cache line.
struct MeshFace {
  uint16_t a, b, c;                // corners (vertex numbers 0..MAX_VERTICES); their order decides the front side
  int16_t material;                // the mesh file's 16-bit value; indexes modeTable of the drawing state
  uint8_t ua, va, ub, vb, uc, vc;  // texture coordinates of corners a, b, c, 0..255
  int16_t nx, ny, nz;              // face normal, unit 256, components -128..127
};
static_assert(sizeof(MeshFace) == 20);

struct SceneObject {
  MeshVertex vertices[VERTEX_SLOTS];
  MeshFace faces[FACE_SLOTS];
  Vec3 vertexNormals[FACE_SLOTS];  // normal of vertex i at index i
  uint8_t ready;                   // 1 once a mesh with vertices has been prepared into it
  uint16_t vertexCount;            // at most MAX_VERTICES
  uint16_t faceCount;              // at most MAX_FACES
};

// Object slots 0..11 and the mesh loader's scratch object, all in static (zeroed) storage.
extern SceneObject sceneObjects[OBJECT_SLOTS];
extern SceneObject scratchObject;

// Every face normal and vertex normal (all entries) to zero, ready = 0; counts, vertices and
// the other face words stay.
void resetObject(SceneObject& obj);

// The whole-object and group operations do nothing when vertexCount is above MAX_VERTICES;
// setGroup, scaling and translating also do nothing when it is 0.
void setGroup(SceneObject& obj, int32_t group);
// Vertices of group g (every vertex when g < 0) become vecScale(vertex, s); s in 1/256.
void scaleGroup(SceneObject& obj, int32_t g, int32_t s);
void scaleAll(SceneObject& obj, int32_t s);
// Vertices of group g (every vertex when g < 0) get d added.
void translateGroup(SceneObject& obj, int32_t g, const Vec3& d);
void translateAll(SceneObject& obj, const Vec3& d);
// dy added to the y of every vertex.
void raiseVertices(SceneObject& obj, int32_t dy);

// Face texture-coordinate tables: six bytes p0..p5 per face (corners a, b, c), read as
// u = (p + 2) & 255 and v = (-p) & 255. The table must cover the faces it is applied to.
void applyFaceCoords(SceneObject& obj, const uint8_t* table);
// Faces first..faceCount (first 0 counts as 1) from the table's first record on; nothing when
// first > faceCount or faceCount is 0.
void applyFaceCoordsFrom(SceneObject& obj, const uint8_t* table, int32_t first);

// Vertices first..first + count - 1 take x, y, z from the frame's signed 16-bit triples.
// Nothing when first >= vertexCount; writes stop at the last vertex slot.
void setVertexFrame(SceneObject& obj, const int16_t* frame, int32_t count, int32_t first);
