// Fixed-point helpers, the two tables and the vector, matrix and quaternion operations.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/fixedpoint.h"
#include "base/tables.h"

namespace {

struct Tables : ::testing::Test {
  static void SetUpTestSuite() {
    buildCosineTable(cosineStorage);
    buildReciprocalTable();
  }
};

TEST(Arithmetic, DivisionNeverTraps) {
  struct Case {
    int32_t a, b, q;
  } cases[] = {
      {7, 2, 3},
      {-7, 2, -3},
      {7, -2, -3},
      {0, 0, -1},
      {5, 0, -1},
      {-5, 0, 1},
      {INT_MIN, -1, INT_MIN},
      {INT_MIN, 1, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(divTrunc(c.a, c.b), c.q) << c.a << " / " << c.b;
}

// The table division must equal divTrunc everywhere: every divisor of the table's range with the
// dividends where an inverse's error shows first (multiples of b and their neighbours, the
// largest magnitudes), then divisors around and beyond the table's ends.
TEST(Arithmetic, SmallDivisorDivisionEqualsDivTrunc) {
  for (int32_t b = 2; b < SMALL_DIVISORS; ++b) {
    const int32_t m = INT_MAX / b * b;
    for (int32_t a : {0, 1, b - 1, b, b + 1, 2 * b - 1, m - 1, m, INT_MAX, INT_MIN, INT_MIN + 1, -m, -b, -b + 1}) {
      ASSERT_EQ(divTruncSmall(a, b), divTrunc(a, b)) << a << " / " << b;
      ASSERT_EQ(divTruncSmall(a, -b), divTrunc(a, -b)) << a << " / " << -b;
    }
  }
  uint32_t x = 12345;
  for (int32_t b :
       {INT_MIN, -SMALL_DIVISORS, -SMALL_DIVISORS + 1, -2, -1, 0, 1, SMALL_DIVISORS - 1, SMALL_DIVISORS, INT_MAX}) {
    for (int i = 0; i < 1000; ++i) {
      x = x * 1664525u + 1013904223u;
      const int32_t a = static_cast<int32_t>(x);
      ASSERT_EQ(divTruncSmall(a, b), divTrunc(a, b)) << a << " / " << b;
    }
  }
}

TEST(Arithmetic, WrapAroundIsTwosComplement) {
  EXPECT_EQ(wrapAdd(INT_MAX, 1), INT_MIN);
  EXPECT_EQ(wrapSub(INT_MIN, 1), INT_MAX);
  EXPECT_EQ(wrapMul(65536, 65536), 0);
  EXPECT_EQ(wrapMul(46341, 46341), -2147479015);
  EXPECT_EQ(wrapNeg(INT_MIN), INT_MIN);
  EXPECT_EQ(wrapShl(-3, 4), -48);
}

TEST_F(Tables, CosineRecurrenceTelltales) {
  EXPECT_EQ(cosineTable, cosineStorage);
  const struct {
    int k;
    int32_t c;
  } entries[] = {
      {0, 16777216}, {1, 16776900}, {64, 15498523}, {128, 11857122}, {255, 83115}, {256, -19937}, {512, -16803522},
  };
  for (const auto& e : entries) EXPECT_EQ(cosineTable[e.k], e.c) << "entry " << e.k;
}

TEST_F(Tables, ReciprocalEntries) {
  const struct {
    int i;
    int32_t r;
  } entries[] = {
      {0, -32}, {2045, -21845}, {2047, -65536}, {2048, 65536}, {2049, 65536}, {2051, 21845}, {4095, 32},
  };
  for (const auto& e : entries) EXPECT_EQ(reciprocalTable[e.i], e.r) << "entry " << e.i;
  EXPECT_EQ(reciprocal(0), 65536);
  EXPECT_EQ(reciprocal(-1), -65536);
  EXPECT_EQ(reciprocal(3), 21845);
}

TEST_F(Tables, SinCosQuadrants) {
  const struct {
    int32_t angle, s, c;
  } cases[] = {
      {0, -19937, 16777216},     {256, 16777216, 19937},     {512, 19937, -16777216},
      {768, -16777216, -19937},  {1024, -19937, 16777216},   {-256, -16777216, -19937},
      {128, 11857122, 11857122}, {384, 11857122, -11857122}, {320, 15498523, -6407622},
  };
  for (const auto& c : cases) {
    const SinCos sc = sinCos(c.angle);
    EXPECT_EQ(sc.sin, c.s) << "angle " << c.angle;
    EXPECT_EQ(sc.cos, c.c) << "angle " << c.angle;
  }
  EXPECT_EQ(sinCos(0).sin >> 16, -1);
  EXPECT_EQ(sinCos(0).cos >> 16, 256);
}

TEST(Isqrt, BitTrialResults) {
  const struct {
    int32_t n, r;
  } cases[] = {
      {0, 0}, {1, 1}, {3, 1}, {4, 2}, {255, 15}, {256, 16}, {(1 << 30) - 1, 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(isqrt(c.n), c.r) << c.n;
  // Against the bit trial written out with the wrapped square, over every small value, the
  // squares' neighbours and values from every part of the range (where the square wraps too).
  auto trial = [](int32_t n) {
    int32_t r = 0;
    for (int32_t b = 1 << 15; b != 0; b >>= 1) {
      const int32_t t = r | b;
      if (wrapMul(t, t) <= n) r = t;
    }
    return r;
  };
  std::vector<int32_t> ns;
  for (int32_t n = -16; n < 70000; ++n) ns.push_back(n);
  for (int64_t r = 2; r < 65536; r += 97) {
    for (int64_t d : {-1, 0, 1}) ns.push_back(static_cast<int32_t>(static_cast<uint32_t>(r * r + d)));
  }
  for (int64_t r = 512; r < 65536; r += 512) {  // where the root's top bits step
    for (int64_t d : {-1, 0, 1}) ns.push_back(static_cast<int32_t>(static_cast<uint32_t>(r * r + d)));
  }
  uint32_t x = 12345;
  for (int i = 0; i < 20000; ++i) ns.push_back(static_cast<int32_t>(x = x * 1664525u + 1013904223u));
  for (int32_t n : {INT32_MIN, INT32_MIN + 1, -1, (1 << 30) - 1, 1 << 30, (1 << 30) + 1, INT32_MAX}) ns.push_back(n);
  for (int32_t n : ns) ASSERT_EQ(isqrt(n), trial(n)) << n;
  EXPECT_EQ(isqrt64((int64_t{1} << 40) + 5), int64_t{1} << 20);
  EXPECT_EQ(isqrt64((int64_t{1} << 62) - 1), (int64_t{1} << 31) - 1);
}

TEST(Vectors, NormalizeClampsAndDotShiftsEachProduct) {
  const struct {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 5}, {0, 0, 127}},   {{3, 4, 0}, {127, 127, 0}},         {{0, 0, 0}, {0, 0, 0}},
      {{-7, 0, 0}, {-128, 0, 0}}, {{100, 100, 100}, {127, 127, 127}}, {{1, 2, 20}, {12, 25, 127}},
  };
  for (const auto& c : cases) {
    Vec3 v = c.in;
    vecNormalize(v);
    EXPECT_EQ(v.x, c.out.x);
    EXPECT_EQ(v.y, c.out.y);
    EXPECT_EQ(v.z, c.out.z);
  }
  EXPECT_EQ(vecDot({1, 1, 1}, {1, 1, 1}), 0);
  EXPECT_EQ(vecDot({256, -256, 16}, {16, 16, 16}), 16 - 16 + 1);
  EXPECT_EQ(vecDot({-1, 0, 0}, {1, 0, 0}), -1);  // arithmetic shift rounds toward minus infinity
  Vec3 s;
  vecScale(s, {-3, 3, 512}, 128);
  EXPECT_EQ(s.x, -2);
  EXPECT_EQ(s.y, 1);
  EXPECT_EQ(s.z, 256);
  EXPECT_EQ(vecLength({3, 4, 12}), 13);
}

TEST(Quaternions, NormalizeAndProduct) {
  Quat zero = {0, 0, 0, 0};
  quatNormalize(zero);
  EXPECT_EQ(zero.w, 0);
  Quat q = {0, 0, 0, 1};
  quatNormalize(q);
  EXPECT_EQ(q.z, 256);
  Quat r = {16384, 0, 0, 0};
  quatMul(r, Quat{0, 0, 0, 256}, r);  // half turn about z, in place
  EXPECT_EQ(r.w, 0);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.z, 256);
  // (w, x, y, z) times the half turn about z maps to (-z, -y, x, w) on the left.
  Quat s = {100, 50, -30, 20};
  Quat t;
  quatMul(t, Quat{0, 0, 0, 256}, s);
  Quat expect = {-20, 30, 50, 100};
  quatNormalize(expect);
  EXPECT_EQ(t.w, expect.w);
  EXPECT_EQ(t.x, expect.x);
  EXPECT_EQ(t.y, expect.y);
  EXPECT_EQ(t.z, expect.z);
}

TEST_F(Tables, EulerMatricesFollowTheirShifts) {
  Mat4 m;
  matFromEuler(m, 256, 128, 128);
  const int32_t rows[9] = {126, 126, 180, 126, 126, -180, -180, 180, 0};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.m[r * 4 + c], rows[r * 3 + c]) << r << "," << c;
  // Angle 0 is not quite the identity: sine comes out as -1.
  matFromEuler(m, 0, 0, 1024);
  const int32_t zero[16] = {256, 1, -1, 0, -1, 256, 1, 0, 1, -1, 256, 0, 0, 0, 0, 256};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], zero[i]) << "element " << i;
}

TEST(Matrices, ProductsShiftTheSumOnce) {
  Mat4 id;
  matIdentity(id);
  Vec3 v;
  matMulVec(v, id, {100, -50, 7});
  EXPECT_EQ(v.x, 100);
  EXPECT_EQ(v.y, -50);
  EXPECT_EQ(v.z, 7);
  Mat4 a = id;
  a.m[0] = 1;
  a.m[1] = 1;
  matMulVec(v, a, {200, 200, 0});  // (200 + 200) >> 8 = 1, where per-product shifts give 0
  EXPECT_EQ(v.x, 1);
  Mat4 half = id;
  half.m[0] = half.m[5] = half.m[10] = 128;
  matMul(a, half, half);  // in place
  EXPECT_EQ(a.m[0], 64);
  EXPECT_EQ(a.m[15], 256);
  EXPECT_EQ(a.m[1], 0);
}

}  // namespace
