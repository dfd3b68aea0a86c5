// Group transforms: spin mode, camera-path evaluation and building, path mode.
#include <gtest/gtest.h>

#include <cstring>

#include "base/tables.h"
#include "engine3d/animregisters.h"
#include "engine3d/transforms.h"
#include "fx2d/bank.h"

namespace {

struct Transforms : ::testing::Test {
  void SetUp() override {
    buildCosineTable(cosineStorage);
    std::memset(&transformSet, 0, sizeof transformSet);
    resetTransforms(transformSet);
    orbitMode = 0;
    pathFirstKey = 0;
    pathKeyStep = 0;
    pathOrigin = 0;
    cameraPath = nullptr;
  }
};

bool sameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

// Matrix 0 for a single quaternion: a one-key path evaluated at phase 0.
Mat4 matrixOf(const Quat& q) {
  static CameraPath one;
  one.keyCount = 1;
  one.keys[0] = {q.w, q.x, q.y, q.z, 0, 0, 0};
  const int first = pathFirstKey, step = pathKeyStep;
  pathFirstKey = pathKeyStep = 0;
  evaluateCameraPath(one, 0);
  pathFirstKey = first;
  pathKeyStep = step;
  return transformSet.matrix[0];
}

Quat lerp(const PathKey& a, const PathKey& b, int32_t f) {
  return {a.w + ((f * (b.w - a.w)) >> 8), a.x + ((f * (b.x - a.x)) >> 8), a.y + ((f * (b.y - a.y)) >> 8),
          a.z + ((f * (b.z - a.z)) >> 8)};
}

CameraPath& fourKeyPath() {
  static CameraPath p;
  p.keyCount = 4;
  p.keys[0] = {256, 0, 0, 0, 0, 0, 0};
  p.keys[1] = {0, 256, 0, 0, 0, 0, 0};
  p.keys[2] = {181, 0, 181, 0, 0, 0, 0};
  p.keys[3] = {181, 0, 0, -181, 0, 0, 0};
  return p;
}

TEST_F(Transforms, SpinModeRebuildsTheFirstFourFromTheirAccumulators) {
  Mat4 still;
  matFromEuler(still, 0, 0, 0);
  setSpin(0, 0, 1, 0);
  setSpin(2, 4, 0, -8);
  for (int step = 1; step <= 8; ++step) {
    animateTransforms(0);
    Mat4 expect;
    matFromEuler(expect, 0, step / 4, 0);  // a spin of 1 turns a quarter unit per step
    EXPECT_TRUE(sameMatrix(transformSet.matrix[0], expect)) << step;
    EXPECT_TRUE(sameMatrix(transformSet.matrix[1], still)) << step;
    matFromEuler(expect, step, 0, -2 * step);
    EXPECT_TRUE(sameMatrix(transformSet.matrix[2], expect)) << step;
  }
  EXPECT_EQ(transformSet.pitch[0], 16);
  Mat4 identity;
  matIdentity(identity);
  EXPECT_TRUE(sameMatrix(transformSet.matrix[4], identity));
}

TEST_F(Transforms, RotationFromAQuaternionIsTransposedForTheCamera) {
  Mat4 identity;
  matIdentity(identity);
  EXPECT_TRUE(sameMatrix(matrixOf({256, 0, 0, 0}), identity));
  // A quarter turn about z: R has -256 at row 0 column 1; the camera matrix holds its transpose.
  const Mat4 m = matrixOf({181, 0, 0, 181});
  const int32_t expect[9] = {1, 255, 0, -256, 1, 0, 0, 0, 256};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.m[r * 4 + c], expect[r * 3 + c]) << r << "," << c;
}

TEST_F(Transforms, PathRunsKeyByKeyAndHoldsTheLast) {
  const CameraPath& path = fourKeyPath();
  const PathKey* k = path.keys;
  // Successive evaluations: the phase, then the interpolation shown and pathKeyStep after it.
  struct Step {
    uint32_t phase;
    int cur, next;
    int32_t f;
    int stepAfter;
  } steps[] = {
      {0, 0, 1, 0, 0},      {399, 0, 1, 249, 0},  // the weight never reaches the next key within an interval
      {400, 1, 2, 0, 1},                          // the next interval shows the next key
      {1300, 3, 3, 62, 2},                        // a jump shows the asked key at once; the step grows by one
      {2000, 2, 3, 0, 2},                         // asked key 5 is beyond the path: the run shows first + step
      {2399, 2, 3, 249, 2}, {10, 2, 3, 6, 2},     // the cycle wraps; the run does not move back
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.phase);
    const Mat4 expect = matrixOf(lerp(k[s.cur], k[s.next], s.f));
    evaluateCameraPath(path, s.phase);
    EXPECT_TRUE(sameMatrix(transformSet.matrix[0], expect));
    EXPECT_EQ(pathKeyStep, s.stepAfter);
  }
}

TEST_F(Transforms, PathRegistersOutsideThePathAreReset) {
  const CameraPath& path = fourKeyPath();
  pathFirstKey = 4;  // first key beyond the path: back to 0
  evaluateCameraPath(path, 0);
  EXPECT_EQ(pathFirstKey, 0);
  EXPECT_TRUE(sameMatrix(transformSet.matrix[0], matrixOf({256, 0, 0, 0})));

  pathFirstKey = 1;
  pathKeyStep = 5;  // the run stands beyond the last key: back to the first key
  evaluateCameraPath(path, 0);
  EXPECT_EQ(pathKeyStep, 1);
  EXPECT_TRUE(sameMatrix(transformSet.matrix[0], matrixOf({0, 256, 0, 0})));

  CameraPath one = path;
  one.keyCount = 1;
  pathFirstKey = pathKeyStep = 0;
  for (uint32_t phase : {0u, 399u, 1200u, 2399u}) {
    evaluateCameraPath(one, phase);
    EXPECT_TRUE(sameMatrix(transformSet.matrix[0], matrixOf({256, 0, 0, 0}))) << phase;
  }
}

TEST_F(Transforms, BuildingAPathTurnsEachKeyByAHalfTurnAboutZ) {
  static int32_t source[1 + 7 * 40];
  source[0] = 2;
  const int32_t keys[14] = {1, 2, 3, 16384, 0, 0, 0, 0, 0, 0, 9000, 3000, -6000, 12000};
  std::memcpy(source + 1, keys, sizeof keys);
  CameraPath path{};
  buildCameraPath(source, path);
  EXPECT_EQ(path.keyCount, 2);
  const PathKey& a = path.keys[0];
  EXPECT_EQ(a.w, 0);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.z, 256);
  EXPECT_EQ(a.px, 1);
  EXPECT_EQ(a.pz, 3);
  // (w, x, y, z) = (9000, 3000, -6000, 12000) becomes (-z, -y, x, w), normalised twice; the
  // second pass moves it further: (-186, 93, 46, 140) -> (-187, 93, 46, 141).
  Quat expect = {-12000, 6000, 3000, 9000};
  quatNormalize(expect);
  quatNormalize(expect);
  EXPECT_EQ(expect.w, -187);
  EXPECT_EQ(path.keys[1].w, expect.w);
  EXPECT_EQ(path.keys[1].x, expect.x);
  EXPECT_EQ(path.keys[1].y, expect.y);
  EXPECT_EQ(path.keys[1].z, expect.z);

  source[0] = 40;  // more keys than a path holds
  buildCameraPath(source, path);
  EXPECT_EQ(path.keyCount, MAX_PATH_KEYS);
  EXPECT_EQ(cameraPaths[11].keys[31].w, 256);  // untouched paths start as identity keys
  EXPECT_EQ(cameraPaths[11].keyCount, 0);
}

TEST_F(Transforms, PathModeStartsEachPathAtPhaseZeroAndCarriesTransformOne) {
  CameraPath& path = fourKeyPath();
  cameraPath = &path;
  orbitMode = 1;
  pathFirstKey = 1;
  pathOrigin = 1980000;
  setSpin(0, 5, 5, 5);
  setSpin(1, 33, 20, 16);
  const uint32_t t0 = pathOrigin >> 9;
  animateTransforms(t0);
  EXPECT_TRUE(sameMatrix(transformSet.matrix[0], matrixOf({0, 256, 0, 0})));  // key 1, weight 0
  Mat4 spun, carried;
  matFromEuler(spun, 66 >> 3, 40 >> 3, 32 >> 3);
  matMul(carried, transformSet.matrix[0], spun);
  EXPECT_TRUE(sameMatrix(transformSet.matrix[1], carried));
  EXPECT_EQ(transformSet.yaw[0], 0);  // transform 0 follows the path, not its spin

  animateTransforms(t0 + 400);
  EXPECT_TRUE(sameMatrix(transformSet.matrix[0], matrixOf({181, 0, 181, 0})));
  EXPECT_EQ(pathKeyStep, 1);

  cameraPath = nullptr;  // no path chosen: matrix 0 stays as it was
  const Mat4 before = transformSet.matrix[0];
  animateTransforms(t0 + 800);
  EXPECT_TRUE(sameMatrix(transformSet.matrix[0], before));
}

// Found by fuzzing: a key far from unit length (squares that wrap) normalizes to components of
// over 100,000, whose products leave 32 bits. They wrap, as the console's arithmetic does, and
// the matrix is the wrapped one (the sanitizer build checks that nothing overflows).
TEST_F(Transforms, AKeyThatIsNoRotationWrapsLikeTheConsole) {
  const Quat q = {46341, 46341, 0, 0};  // w*w + x*x wraps to 9,266: length 96
  Quat n = q;
  quatNormalize(n);
  ASSERT_GT(n.w, 100000);
  const Mat4 m = matrixOf(q);
  auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
  const int32_t w = n.w, x = n.x;
  EXPECT_EQ(m.m[0], 256);  // y and z are 0
  EXPECT_EQ(m.m[5], 256 - (wrap(int64_t{x} * x) >> 7));
  EXPECT_EQ(m.m[10], 256 - (wrap(int64_t{x} * x) >> 7));
  EXPECT_EQ(m.m[6], wrap(int64_t{w} * x) >> 7);   // transposed: (y*z + w*x) >> 7
  EXPECT_EQ(m.m[9], wrap(-int64_t{w} * x) >> 7);  // and (y*z - w*x) >> 7
}

TEST(CameraPaths, FollowTheBank) {
  prepareCameraPaths();
  for (int k = 0; k < 11; ++k) {
    int32_t count;
    std::memcpy(&count, bankCameraPath[k].data, 4);
    EXPECT_EQ(cameraPaths[k].keyCount, count) << k;
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 9);
  }
}

}  // namespace
