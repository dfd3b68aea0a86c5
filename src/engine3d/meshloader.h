// Mesh files and the operations that turn them into the contents of a SceneObject: load,
// append, duplicate a vertex group, and the preparation that follows each (face normals,
// smoothing across shared edges, vertex-face lists, vertex normals). Start-up work only.
//
// Mesh file, all fields big-endian and read byte by byte (a mesh may start at any address):
//   0      8      magic (not tested)
//   8      4      S: size of the vertex block in bytes (8 * N)
//   12     2      N: vertex records; the last one is not part of the mesh
//   14     8 * N  vertex records: x, y, z signed 16-bit, group unsigned 16-bit
//   14+S   4      F: face records; only the low 16 bits (bytes 16+S, 17+S) count
//   18+S   8 * F  face records: a, b, c signed 16-bit 0-based (-1 names the spare vertex),
//                 material signed 16-bit
#pragma once

#include <cstdint>

#include "engine3d/sceneobject.h"

constexpr int MESH_HEADER_BYTES = 14;
constexpr int MESH_RECORD_BYTES = 8;
constexpr int VERTEX_FACE_LIST = 21;  // faces remembered per vertex

// The vertex-face lists: one global scratch table rebuilt by every preparation. Record i
// holds the faces that use vertex i, in increasing face order, at most 21 of them.
struct VertexFaces {
  uint8_t count;
  uint32_t faces[VERTEX_FACE_LIST];
};
extern VertexFaces vertexFaceLists[FACE_SLOTS];

// Replaces the object's vertices and faces with the mesh (length bytes at mesh), prepares it
// and gives every face planar texture coordinates (u = (x >> 4) & 255, v = (z >> 4) & 255).
// Returns 1. A file that breaks the limits (N = 0, more than MAX_VERTICES vertices or
// MAX_FACES faces, a corner outside -1..N-2, shorter than its header says) is not read
// beyond its length: the object is left empty (no vertices, no faces) and the result is 0.
int loadMesh(SceneObject& obj, const uint8_t* mesh, uint32_t length);

// Face normals, smoothing, vertex-face lists and vertex normals; sets ready when the object
// has vertices.
void prepareMesh(SceneObject& obj);

// Adds the mesh after the object's contents, with groupOffset added to each new vertex's
// group, and prepares the whole. Returns 1; returns 0 and leaves the object empty when the
// combined vertices or faces would not fit, or the mesh does not load.
int appendMesh(SceneObject& obj, const uint8_t* mesh, uint32_t length, int32_t groupOffset);

// Appends copies of the vertices of fromGroup (as toGroup) and of the faces whose corners all
// belong to fromGroup, then prepares the object. Returns 1. When twice the vertex count
// exceeds MAX_VERTICES nothing is copied, the object is still prepared, and the result is 0;
// when the copied faces would not fit, the object is left empty and the result is 0.
int duplicateGroup(SceneObject& obj, int32_t fromGroup, int32_t toGroup);

// Rebuilds the vertex-face lists and vertex normals from the current face normals.
void recomputeVertexNormals(SceneObject& obj);
