#include "engine3d/meshloader.h"

#include <initializer_list>

VertexFaces vertexFaceLists[FACE_SLOTS];

static uint32_t readU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
static uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
static int32_t readS16(const uint8_t* p) { return static_cast<int16_t>(readU16(p)); }

static void emptyObject(SceneObject& obj) {
  obj.vertexCount = 0;
  obj.faceCount = 0;
}

// Whether the file stays inside its length and the object's capacities, with every corner
// naming a loaded vertex or the spare one.
static bool meshFits(const uint8_t* mesh, uint32_t length) {
  if (mesh == nullptr || length < MESH_HEADER_BYTES) return false;
  const uint64_t s = readU32(mesh + 8);
  const uint32_t n = readU16(mesh + 12);
  if (n == 0 || n - 1 > MAX_VERTICES) return false;
  if (MESH_HEADER_BYTES + uint64_t{MESH_RECORD_BYTES} * (n - 1) > length) return false;
  if (18 + s > length) return false;
  const uint32_t f = readU16(mesh + 16 + s);
  if (f > MAX_FACES || 18 + s + uint64_t{MESH_RECORD_BYTES} * f > length) return false;
  const uint8_t* rec = mesh + 18 + s;
  const int32_t lastCorner = static_cast<int32_t>(n) - 2;
  for (uint32_t j = 0; j < f; ++j, rec += MESH_RECORD_BYTES) {
    for (int k = 0; k < 3; ++k) {
      const int32_t c = readS16(rec + 2 * k);
      if (c < -1 || c > lastCorner) return false;
    }
  }
  return true;
}

int loadMesh(SceneObject& obj, const uint8_t* mesh, uint32_t length) {
  if (!meshFits(mesh, length)) {
    emptyObject(obj);
    return 0;
  }
  const uint32_t s = readU32(mesh + 8);
  obj.vertexCount = static_cast<uint16_t>(readU16(mesh + 12) - 1);
  const uint8_t* rec = mesh + MESH_HEADER_BYTES;
  for (int k = 1; k <= obj.vertexCount; ++k, rec += MESH_RECORD_BYTES) {
    MeshVertex& v = obj.vertices[k];
    v.x = readS16(rec);
    v.y = readS16(rec + 2);
    v.z = readS16(rec + 4);
    v.group = readU16(rec + 6);
  }
  obj.faceCount = readU16(mesh + 16 + s);
  rec = mesh + 18 + s;
  for (int j = 1; j <= obj.faceCount; ++j, rec += MESH_RECORD_BYTES) {
    MeshFace& f = obj.faces[j];
    f.a = static_cast<uint16_t>(readS16(rec) + 1);
    f.b = static_cast<uint16_t>(readS16(rec + 2) + 1);
    f.c = static_cast<uint16_t>(readS16(rec + 4) + 1);
    f.material = static_cast<int16_t>(readS16(rec + 6));
  }
  prepareMesh(obj);
  // Planar coordinates, mapped from above along y: one texture repeat per 4096 model units.
  for (int j = 1; j <= obj.faceCount; ++j) {
    MeshFace& f = obj.faces[j];
    const MeshVertex& a = obj.vertices[f.a];
    const MeshVertex& b = obj.vertices[f.b];
    const MeshVertex& c = obj.vertices[f.c];
    f.ua = (a.x >> 4) & 255;
    f.va = (a.z >> 4) & 255;
    f.ub = (b.x >> 4) & 255;
    f.vb = (b.z >> 4) & 255;
    f.uc = (c.x >> 4) & 255;
    f.vc = (c.z >> 4) & 255;
  }
  return 1;
}

// vecNormalize, except that a vector whose squared length reaches 2^30 (beyond what the 32-bit
// length can measure) is measured and scaled in 64-bit arithmetic. Below 2^30 both agree.
static void normalizeWide(Vec3& v) {
  const int64_t x = v.x, y = v.y, z = v.z;
  const int64_t sum = x * x + y * y + z * z;
  if (sum < (int64_t{1} << 30)) {
    vecNormalize(v);
    return;
  }
  const int64_t len = isqrt64(sum);
  auto scaled = [len](int64_t c) {
    const int64_t q = c * 256 / len;
    return static_cast<int32_t>(q > 127 ? 127 : (q < -128 ? -128 : q));
  };
  v = {scaled(x), scaled(y), scaled(z)};
}

static Vec3 faceNormal(const MeshFace& f) { return {f.nx, f.ny, f.nz}; }
static void setFaceNormal(MeshFace& f, const Vec3& n) {
  f.nx = static_cast<int16_t>(n.x);
  f.ny = static_cast<int16_t>(n.y);
  f.nz = static_cast<int16_t>(n.z);
}

static void computeFaceNormals(SceneObject& obj) {
  for (int j = 1; j <= obj.faceCount; ++j) {
    MeshFace& f = obj.faces[j];
    const MeshVertex& a = obj.vertices[f.a];
    const MeshVertex& b = obj.vertices[f.b];
    const MeshVertex& c = obj.vertices[f.c];
    const Vec3 e1 = {wrapSub(b.x, a.x), wrapSub(b.y, a.y), wrapSub(b.z, a.z)};
    const Vec3 e2 = {wrapSub(c.x, a.x), wrapSub(c.y, a.y), wrapSub(c.z, a.z)};
    const Vec3 n = {wrapSub(wrapMul(e1.y, e2.z), wrapMul(e1.z, e2.y)),
                    wrapSub(wrapMul(e1.z, e2.x), wrapMul(e1.x, e2.z)),
                    wrapSub(wrapMul(e1.x, e2.y), wrapMul(e1.y, e2.x))};
    Vec3 shifted = {n.x >> 3, n.y >> 3, n.z >> 3};
    const int64_t sx = shifted.x, sy = shifted.y, sz = shifted.z;
    // A small face keeps its precision: the unshifted product times 256.
    if (sx * sx + sy * sy + sz * sz < 256) shifted = {wrapMul(n.x, 256), wrapMul(n.y, 256), wrapMul(n.z, 256)};
    normalizeWide(shifted);
    setFaceNormal(f, shifted);
  }
}

static int sharedCorners(const MeshFace& i, const MeshFace& j) {
  auto in = [&j](int32_t v) { return v == j.a || v == j.b || v == j.c; };
  return int{in(i.a)} + int{in(i.b)} + int{in(i.c)};
}

// Every face of each vertex, in increasing face order (a face once per vertex even when two of
// its corners coincide), each list closed by NO_FACE (above every face): the smoothing pass's
// neighbour lists. Vertex v's faces start at cornerFaces[cornerStart[v]].
constexpr uint16_t NO_FACE = MAX_FACES + 1;
static uint16_t cornerStart[VERTEX_SLOTS + 1];
static uint16_t cornerFaces[3 * MAX_FACES + VERTEX_SLOTS];

// The highest vertex any face uses, or -1 when one is outside 0..MAX_VERTICES.
static int32_t highestCorner(const SceneObject& obj) {
  int32_t highest = 0;
  for (int f = 1; f <= obj.faceCount; ++f) {
    const MeshFace& face = obj.faces[f];
    for (int32_t v : {face.a, face.b, face.c}) {
      if (v < 0 || v > MAX_VERTICES) return -1;
      highest = v > highest ? v : highest;
    }
  }
  return highest;
}

// The lists of vertices 0..highest; the smoothing pass reads no others.
static void buildCornerFaces(const SceneObject& obj, int32_t highest) {
  for (int v = 0; v <= highest + 1; ++v) cornerStart[v] = 0;
  auto eachCorner = [&obj](auto visit) {
    for (int f = 1; f <= obj.faceCount; ++f) {
      const MeshFace& face = obj.faces[f];
      visit(face.a, f);
      if (face.b != face.a) visit(face.b, f);
      if (face.c != face.a && face.c != face.b) visit(face.c, f);
    }
  };
  eachCorner([](int32_t v, int) { ++cornerStart[v + 1]; });
  for (int v = 0; v <= highest; ++v)
    cornerStart[v + 1] = static_cast<uint16_t>(cornerStart[v + 1] + cornerStart[v] + 1);
  static uint16_t fill[VERTEX_SLOTS];
  for (int v = 0; v <= highest; ++v) fill[v] = cornerStart[v];
  eachCorner([](int32_t v, int f) { cornerFaces[fill[v]++] = static_cast<uint16_t>(f); });
  for (int v = 0; v <= highest; ++v) cornerFaces[cornerStart[v + 1] - 1] = NO_FACE;
}

// Averages face i with face j from the normal i had when its turn began, if they share an edge
// and face about the same way.
static void smoothPair(SceneObject& obj, MeshFace& fi, const Vec3& ni, int j) {
  MeshFace& fj = obj.faces[j];
  if (sharedCorners(fi, fj) < 2) return;
  const Vec3 nj = faceNormal(fj);
  if (vecDot(ni, nj) <= 8) return;
  Vec3 sum, mean;
  vecAdd(sum, ni, nj);
  vecScale(mean, sum, 128);
  setFaceNormal(fi, mean);
  setFaceNormal(fj, mean);
}

// Order-dependent averaging of neighbours: face i is averaged with each later face sharing an
// edge, in increasing order of j. A face sharing two corners with i is in the list of one of
// i's corners, so merging the three lists visits exactly those pairs, in that order.
static void smoothFaceNormals(SceneObject& obj) {
  const int count = obj.faceCount;
  const int32_t highest = highestCorner(obj);
  if (highest < 0) {
    for (int i = 1; i <= count; ++i) {
      const Vec3 ni = faceNormal(obj.faces[i]);
      for (int j = i + 1; j <= count; ++j) smoothPair(obj, obj.faces[i], ni, j);
    }
    return;
  }
  buildCornerFaces(obj, highest);
  for (int i = 1; i <= count; ++i) {
    MeshFace& fi = obj.faces[i];
    const Vec3 ni = faceNormal(fi);
    // Each list from its first face after i; an exhausted list stays on its NO_FACE.
    const uint16_t* head[3];
    const int32_t corners[3] = {fi.a, fi.b, fi.c};
    for (int k = 0; k < 3; ++k) {
      head[k] = cornerFaces + cornerStart[corners[k]];
      while (*head[k] <= i) ++head[k];
    }
    // With three distinct corners, the lists a face is in are the corners it shares with i, so a
    // face in one list only shares no edge and smoothPair would pass it by.
    const bool distinct = fi.a != fi.b && fi.a != fi.c && fi.b != fi.c;
    for (;;) {
      const int a = *head[0], b = *head[1], c = *head[2];
      const int j = a < b ? (a < c ? a : c) : (b < c ? b : c);
      if (j == NO_FACE) break;
      const int lists = int{a == j} + int{b == j} + int{c == j};
      if (a == j) ++head[0];
      if (b == j) ++head[1];
      if (c == j) ++head[2];
      if (distinct && lists < 2) continue;
      smoothPair(obj, fi, ni, j);
    }
  }
}

static void buildVertexFaceLists(const SceneObject& obj) {
  for (int i = 1; i <= obj.vertexCount; ++i) vertexFaceLists[i].count = 0;
  for (int f = 1; f <= obj.faceCount; ++f) {
    const MeshFace& face = obj.faces[f];
    const int32_t corners[3] = {face.a, face.b, face.c};
    for (int32_t corner : corners) {
      VertexFaces& list = vertexFaceLists[corner];
      if (list.count < VERTEX_FACE_LIST) list.faces[list.count++] = static_cast<uint32_t>(f);
    }
  }
}

static bool usesVertex(const MeshFace& f, int32_t i) { return f.a == i || f.b == i || f.c == i; }

static void computeVertexNormals(SceneObject& obj) {
  for (int i = 1; i <= obj.vertexCount; ++i) {
    Vec3 acc = {127, 127, 0};
    obj.vertexNormals[i] = acc;
    const VertexFaces& list = vertexFaceLists[i];
    if (list.count == 0) continue;
    for (int k = 0; k < list.count; ++k) {
      const MeshFace& f = obj.faces[list.faces[k]];
      if (usesVertex(f, i)) vecAdd(acc, acc, faceNormal(f));
    }
    // A full list may have missed later faces; they follow the last listed one.
    if (list.count == VERTEX_FACE_LIST) {
      for (int f = static_cast<int>(list.faces[VERTEX_FACE_LIST - 1]) + 1; f <= obj.faceCount; ++f)
        if (usesVertex(obj.faces[f], i)) vecAdd(acc, acc, faceNormal(obj.faces[f]));
    }
    normalizeWide(acc);
    obj.vertexNormals[i] = acc;
  }
}

void prepareMesh(SceneObject& obj) {
  if (obj.vertexCount == 0) return;
  obj.ready = 1;
  if (obj.faceCount == 0) return;
  computeFaceNormals(obj);
  smoothFaceNormals(obj);
  buildVertexFaceLists(obj);
  computeVertexNormals(obj);
}

void recomputeVertexNormals(SceneObject& obj) {
  if (obj.faceCount == 0) return;
  buildVertexFaceLists(obj);
  computeVertexNormals(obj);
}

int appendMesh(SceneObject& obj, const uint8_t* mesh, uint32_t length, int32_t groupOffset) {
  SceneObject& s = scratchObject;
  const int vs = obj.vertexCount, fs = obj.faceCount;
  for (int i = 1; i <= vs; ++i) s.vertices[i] = obj.vertices[i];
  for (int f = 1; f <= fs; ++f) s.faces[f] = obj.faces[f];
  if (!loadMesh(obj, mesh, length)) return 0;
  const int vn = obj.vertexCount, fn = obj.faceCount;
  if (vs + vn > MAX_VERTICES || fs + fn > MAX_FACES) {
    emptyObject(obj);
    return 0;
  }
  for (int k = 1; k <= vn; ++k) {
    MeshVertex v = obj.vertices[k];
    v.group = static_cast<uint16_t>(v.group + groupOffset);
    s.vertices[vs + k] = v;
  }
  for (int k = 1; k <= fn; ++k) {
    MeshFace f = obj.faces[k];
    f.a += vs;
    f.b += vs;
    f.c += vs;
    s.faces[fs + k] = f;
  }
  s.vertexCount = static_cast<uint16_t>(vs + vn);
  s.faceCount = static_cast<uint16_t>(fs + fn);
  for (int i = 1; i <= s.vertexCount; ++i) obj.vertices[i] = s.vertices[i];
  for (int f = 1; f <= s.faceCount; ++f) obj.faces[f] = s.faces[f];
  obj.vertices[0].x = obj.vertices[0].y = obj.vertices[0].z = 0;
  obj.vertexCount = s.vertexCount;
  obj.faceCount = s.faceCount;
  prepareMesh(obj);
  return 1;
}

int duplicateGroup(SceneObject& obj, int32_t fromGroup, int32_t toGroup) {
  const int count = obj.vertexCount;
  int result = 1, n = 0, m = 0;
  int first = 0;
  if (2 * count > MAX_VERTICES) {
    result = 0;
  } else {
    for (int k = 1; k <= count && first == 0; ++k)
      if (obj.vertices[k].group == fromGroup) first = k;
  }
  if (first != 0) {
    const int offset = count - first + 1;
    auto inGroup = [&](int32_t v) { return obj.vertices[v].group == fromGroup; };
    int faces = 0;
    for (int f = 1; f <= obj.faceCount; ++f) {
      const MeshFace& face = obj.faces[f];
      if (inGroup(face.a) && inGroup(face.b) && inGroup(face.c)) ++faces;
    }
    if (obj.faceCount + faces > MAX_FACES) {
      emptyObject(obj);
      return 0;
    }
    for (int k = first; k <= count; ++k) {
      if (obj.vertices[k].group != fromGroup) continue;
      MeshVertex& copy = obj.vertices[k + offset];
      copy = obj.vertices[k];
      copy.group = static_cast<uint16_t>(toGroup);
      ++n;
    }
    const int faceCount = obj.faceCount;
    for (int f = 1; f <= faceCount; ++f) {
      const MeshFace& face = obj.faces[f];
      if (!(inGroup(face.a) && inGroup(face.b) && inGroup(face.c))) continue;
      MeshFace& copy = obj.faces[faceCount + ++m];
      copy = face;
      copy.a += offset;
      copy.b += offset;
      copy.c += offset;
    }
  }
  obj.vertexCount = static_cast<uint16_t>(obj.vertexCount + n);
  obj.faceCount = static_cast<uint16_t>(obj.faceCount + m);
  prepareMesh(obj);
  return result;
}
