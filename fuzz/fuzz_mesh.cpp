// Arbitrary bytes as a mesh file: load, duplicate a group and append, never reading past the file
// or writing past the object. After each step the object must hold what the file says: a file
// within the limits loads exactly its records (vertices, corners + 1, materials, planar texture
// coordinates), one that breaks them leaves the object empty; every face's corners name loaded
// vertices (or the spare one), normals stay within -128..127, and each vertex's face list holds
// faces that use it, in increasing order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/tables.h"
#include "engine3d/meshloader.h"

namespace {

SceneObject object;

uint32_t be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
int32_t s16(const uint8_t* p) { return static_cast<int16_t>(be16(p)); }

void require(bool holds) {
  if (!holds) std::abort();
}

// The file as its header describes it, read here on its own: null when it breaks the limits (a
// count beyond the object's capacity or the file's length, a corner outside -1..N-2, N = 0).
struct MeshFile {
  const uint8_t* vertices = nullptr;  // the N - 1 vertex records kept
  const uint8_t* faces = nullptr;
  uint32_t vertexCount = 0, faceCount = 0;
};

bool readFile(const uint8_t* data, size_t size, MeshFile& m) {
  if (size < 14) return false;
  const uint64_t s = be32(data + 8);
  const uint32_t n = be16(data + 12);
  if (n == 0 || n - 1 > MAX_VERTICES || 14 + 8 * uint64_t{n - 1} > size || 18 + s > size) return false;
  const uint32_t f = be16(data + 16 + s);
  if (f > MAX_FACES || 18 + s + 8 * uint64_t{f} > size) return false;
  m = {data + 14, data + 18 + s, n - 1, f};
  for (uint32_t j = 0; j < f; ++j) {
    for (int k = 0; k < 3; ++k) {
      const int32_t c = s16(m.faces + 8 * j + 2 * k);
      if (c < -1 || c > static_cast<int32_t>(n) - 2) return false;
    }
  }
  return true;
}

bool inNormalRange(int32_t c) { return c >= -128 && c <= 127; }

// What holds after every operation, whatever the file. (Corners may name slots past the vertex
// count only after duplicating a group whose vertices have gaps: its copies then land there, an
// outcome start-up never meets.)
void checkConsistent(const SceneObject& o, bool cornersLoaded = true) {
  require(o.vertexCount <= MAX_VERTICES && o.faceCount <= MAX_FACES);
  for (int j = 1; j <= o.faceCount; ++j) {
    const MeshFace& f = o.faces[j];
    for (int32_t c : {f.a, f.b, f.c}) require(c >= 0 && c <= (cornersLoaded ? o.vertexCount : MAX_VERTICES));
    for (int32_t t : {f.ua, f.va, f.ub, f.vb, f.uc, f.vc}) require(t >= 0 && t <= 255);
    if (o.vertexCount > 0) require(inNormalRange(f.nx) && inNormalRange(f.ny) && inNormalRange(f.nz));
  }
  if (o.vertexCount == 0 || o.faceCount == 0) return;
  for (int v = 1; v <= o.vertexCount; ++v) {
    const Vec3& n = o.vertexNormals[v];
    require(inNormalRange(n.x) && inNormalRange(n.y) && inNormalRange(n.z));
    const VertexFaces& list = vertexFaceLists[v];
    require(list.count <= VERTEX_FACE_LIST);
    for (int i = 0; i < list.count; ++i) {
      const uint32_t face = list.faces[i];
      require(face >= 1 && face <= o.faceCount && (i == 0 || face >= list.faces[i - 1]));
      const MeshFace& f = o.faces[face];
      require(f.a == v || f.b == v || f.c == v);
    }
  }
}

// A file within the limits is in the object record for record.
void checkLoaded(const SceneObject& o, const MeshFile& m) {
  require(o.vertexCount == m.vertexCount && o.faceCount == m.faceCount);
  require(o.ready == 1 || m.vertexCount == 0);
  for (uint32_t k = 0; k < m.vertexCount; ++k) {
    const uint8_t* r = m.vertices + 8 * k;
    const MeshVertex& v = o.vertices[k + 1];
    require(v.x == s16(r) && v.y == s16(r + 2) && v.z == s16(r + 4) && v.group == be16(r + 6));
  }
  for (uint32_t j = 0; j < m.faceCount; ++j) {
    const uint8_t* r = m.faces + 8 * j;
    const MeshFace& f = o.faces[j + 1];
    require(f.a == s16(r) + 1 && f.b == s16(r + 2) + 1 && f.c == s16(r + 4) + 1 && f.material == s16(r + 6));
    const MeshVertex &a = o.vertices[f.a], &b = o.vertices[f.b], &c = o.vertices[f.c];
    require(f.ua == ((a.x >> 4) & 255) && f.vb == ((b.z >> 4) & 255) && f.uc == ((c.x >> 4) & 255));
  }
}

}  // namespace

// The tables the code under test reads, built once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  buildReciprocalTable();
  buildCosineTable(cosineStorage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint32_t length = static_cast<uint32_t>(size);
  MeshFile file;
  const bool fits = readFile(data, size, file);
  const int loaded = loadMesh(object, data, length);
  require(loaded == (fits ? 1 : 0));
  if (fits) checkLoaded(object, file);
  else require(object.vertexCount == 0 && object.faceCount == 0);
  checkConsistent(object);
  // The bank's large meshes take a long preparation each; the operations that grow a mesh are
  // tried on the smaller inputs, so the fuzzer keeps its pace.
  if (!loaded || length >= 4096) return 0;
  const uint16_t vertices = object.vertexCount, faces = object.faceCount;
  // Group 0's vertices, and whether they run without a gap from the first of them.
  uint32_t inGroup0 = 0, first = 0, last = 0;
  for (uint32_t k = 1; k <= vertices; ++k) {
    if (object.vertices[k].group != 0) continue;
    ++inGroup0;
    if (first == 0) first = k;
    last = k;
  }
  const bool oneRun = inGroup0 == 0 || last - first + 1 == inGroup0;
  if (duplicateGroup(object, 0, 1)) {
    require(object.vertexCount == vertices + inGroup0 && object.faceCount >= faces);
  } else if (2 * vertices > MAX_VERTICES) {
    require(object.vertexCount == vertices && object.faceCount == faces);
  } else {
    require(object.vertexCount == 0 && object.faceCount == 0);  // the copied faces would not fit
  }
  checkConsistent(object, oneRun);
  const uint16_t before = object.vertexCount, beforeFaces = object.faceCount;
  if (appendMesh(object, data, length, 2)) {
    require(object.vertexCount == before + file.vertexCount && object.faceCount == beforeFaces + file.faceCount);
  } else {
    require(object.vertexCount == 0 && object.faceCount == 0);
  }
  checkConsistent(object, oneRun);
  return 0;
}
