#include "engine3d/transforms.h"

#include <cstring>

#include "engine3d/animregisters.h"
#include "fx2d/bank.h"

TransformSet transformSet;

static constexpr CameraPath identityPath() {
  CameraPath p{};
  for (PathKey& k : p.keys) k = {UNIT, 0, 0, 0, 0, 0, 0};
  return p;
}
CameraPath cameraPaths[CAMERA_PATHS] = {identityPath(), identityPath(), identityPath(), identityPath(),
                                        identityPath(), identityPath(), identityPath(), identityPath(),
                                        identityPath(), identityPath(), identityPath(), identityPath()};

void resetTransforms(TransformSet& set) {
  for (Mat4& m : set.matrix) matIdentity(m);
}

void setSpin(int32_t k, int32_t a, int32_t b, int32_t c) {
  if (k < 0 || k >= TRANSFORMS) return;
  transformSet.yawSpin[k] = wrapMul(a, 2);
  transformSet.pitchSpin[k] = wrapMul(b, 2);
  transformSet.rollSpin[k] = wrapMul(c, 2);
}

static void spin(TransformSet& set, int k) {
  set.yaw[k] = wrapAdd(set.yaw[k], set.yawSpin[k]);
  set.pitch[k] = wrapAdd(set.pitch[k], set.pitchSpin[k]);
  set.roll[k] = wrapAdd(set.roll[k], set.rollSpin[k]);
  matFromEuler(set.matrix[k], set.yaw[k] >> 3, set.pitch[k] >> 3, set.roll[k] >> 3);
}

void animateTransforms(uint32_t t) {
  TransformSet& set = transformSet;
  if (orbitMode == 0) {
    for (int k = 0; k < 4; ++k) spin(set, k);
    return;
  }
  for (int k = 1; k < 4; ++k) spin(set, k);
  // The path's origin is a music position; in the units of t it is shifted like t.
  const uint32_t phase = (t - (pathOrigin >> 9)) % static_cast<uint32_t>(PATH_CYCLE);
  if (cameraPath != nullptr) evaluateCameraPath(*cameraPath, phase);
  matMul(set.matrix[1], set.matrix[0], set.matrix[1]);
}

void evaluateCameraPath(const CameraPath& path, uint32_t phase) {
  const int32_t keyCount = path.keyCount < MAX_PATH_KEYS ? path.keyCount : MAX_PATH_KEYS;
  if (pathFirstKey >= keyCount) pathFirstKey = 0;
  int32_t cur = pathKeyStep + pathFirstKey;
  int32_t within = static_cast<int32_t>(phase % PATH_KEY_INTERVAL);
  if (phase >= static_cast<uint32_t>(PATH_KEY_INTERVAL)) {
    int32_t cand = static_cast<int32_t>(phase / PATH_KEY_INTERVAL) + pathFirstKey;
    if (cand > keyCount) cand = pathFirstKey;
    if (cand > cur && cand < keyCount) {
      ++pathKeyStep;
      cur = cand;
    }
  }
  if (cur >= keyCount) {
    cur = pathFirstKey;
    pathKeyStep = pathFirstKey;
  }
  // An empty path (or a negative register) reads key 0, which holds the identity at start.
  if (cur < 0) cur = 0;
  const int32_t next = cur < keyCount - 1 ? cur + 1 : cur;
  const int32_t f = (within * 40) >> 6;  // 0..249 of 256: never quite the next key
  const PathKey& k0 = path.keys[cur];
  const PathKey& k1 = path.keys[next];
  auto lerp = [f](int32_t a, int32_t b) { return wrapAdd(a, wrapMul(f, wrapSub(b, a)) >> 8); };
  Quat q = {lerp(k0.w, k1.w), lerp(k0.x, k1.x), lerp(k0.y, k1.y), lerp(k0.z, k1.z)};
  quatNormalize(q);
  const int32_t w = q.w, x = q.x, y = q.y, z = q.z;
  Mat4 r;
  for (int32_t& e : r.m) e = 0;
  // 32-bit products and sums, wrapping as on the console: a key far from unit length (a path
  // asset that is not a rotation) normalizes to components whose products leave the range.
  auto plus = [](int32_t a, int32_t b, int32_t c, int32_t d) { return wrapAdd(wrapMul(a, b), wrapMul(c, d)) >> 7; };
  auto minus = [](int32_t a, int32_t b, int32_t c, int32_t d) { return wrapSub(wrapMul(a, b), wrapMul(c, d)) >> 7; };
  r.m[0] = 256 - plus(y, y, z, z);
  r.m[1] = minus(x, y, w, z);
  r.m[2] = plus(x, z, w, y);
  r.m[4] = plus(x, y, w, z);
  r.m[5] = 256 - plus(x, x, z, z);
  r.m[6] = minus(y, z, w, x);
  r.m[8] = minus(x, z, w, y);
  r.m[9] = plus(y, z, w, x);
  r.m[10] = 256 - plus(x, x, y, y);
  r.m[15] = 256;
  // The camera needs the inverse rotation: the transpose.
  Mat4& m = transformSet.matrix[0];
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) m.m[row * 4 + col] = r.m[col * 4 + row];
}

void buildCameraPath(const int32_t* source, CameraPath& path) {
  int32_t count = source[0];
  if (count > MAX_PATH_KEYS) count = MAX_PATH_KEYS;
  if (count < 0) count = 0;
  path.keyCount = count;
  const Quat halfTurnZ = {0, 0, 0, UNIT};
  for (int32_t k = 0; k < count; ++k) {
    const int32_t* s = source + 1 + 7 * k;
    Quat q = {s[3], s[4], s[5], s[6]};
    quatMul(q, halfTurnZ, q);
    quatNormalize(q);
    path.keys[k] = {q.w, q.x, q.y, q.z, s[0], s[1], s[2]};
  }
}

void prepareCameraPaths() {
  constexpr int CAMERA_ASSET_WORDS = 1 + MAX_PATH_KEYS * 7;
  // Each path is read from an aligned copy of at most a full path's words (the rest zero).
  for (int k = 0; k < 11; ++k) {
    int32_t words[CAMERA_ASSET_WORDS] = {};
    const BankAsset& asset = bankCameraPath[k];
    if (asset.data) {
      const uint32_t bytes = asset.size < sizeof words ? asset.size : static_cast<uint32_t>(sizeof words);
      std::memcpy(words, asset.data, bytes);
    }
    buildCameraPath(words, cameraPaths[k]);
  }
}
