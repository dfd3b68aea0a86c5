// Fixed-point formats, the arithmetic helpers that make wrap-around and division explicit,
// and the small vector, matrix and quaternion operations of the 3D engine.
//
// Formats: unit 256 (8 fraction bits) for matrices, direction vectors, normals, quaternions
// and scale factors; plain integers for coordinates and depths; 1024 angle units per turn
// (only the low 10 bits count); 8.24 cosine entries; 16.16 reciprocal entries.
// A product of two unit-256 values is brought back to scale by an arithmetic shift right by 8.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t UNIT = 256;
constexpr int32_t ANGLE_UNITS = 1024;

// --- Arithmetic helpers -------------------------------------------------------------------
// Signed overflow is undefined in C++, so every place where 32-bit wrap-around is part of the
// result goes through these (two's complement, as the hardware does it).

constexpr int32_t wrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// a << s for any sign of a, s in 0..31.
constexpr int32_t wrapShl(int32_t a, int s) { return static_cast<int32_t>(static_cast<uint32_t>(a) << (s & 31)); }

// Division that never traps: truncates toward zero; a zero divisor gives -1 for a dividend
// >= 0 and +1 for a negative one; INT32_MIN / -1 gives INT32_MIN.
constexpr int32_t divTrunc(int32_t a, int32_t b) {
  if (b == 0) return a >= 0 ? -1 : 1;
  if (b == -1) return wrapNeg(a);
  return a / b;
}

// Divisors below this in magnitude divide through a table of inverses (divTruncSmall).
constexpr int32_t SMALL_DIVISORS = 16384;
// Entry b = ceil(2^32 / b) for b in 2..SMALL_DIVISORS - 1; entries 0 and 1 are unused.
extern const std::array<uint32_t, SMALL_DIVISORS> smallDivisorInverse;

// divTrunc(a, b), the same for every a and b, without a division where 2 <= |b| < SMALL_DIVISORS:
// the high word of |a| * ceil(2^32 / |b|) is |a| / |b| or one more (its error is below 1/2 for
// |a| <= 2^31), one test takes the excess back, and the quotient takes the signs' sign.
inline int32_t divTruncSmall(int32_t a, int32_t b) {
  const uint32_t m = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
  if (m < 2 || m >= SMALL_DIVISORS) return b == 1 ? a : divTrunc(a, b);
  const uint32_t u = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
  uint32_t q = static_cast<uint32_t>((uint64_t{u} * smallDivisorInverse[m]) >> 32);
  if (q * m > u) --q;
  return static_cast<int32_t>((a < 0) != (b < 0) ? 0u - q : q);
}

// --- Records ------------------------------------------------------------------------------

struct Vec3 {
  int32_t x, y, z;
};

// A normalised quaternion has length 256.
struct Quat {
  int32_t w, x, y, z;
};

// Row-major (element r * 4 + c), unit 256, vectors are columns: v' = M v. Only the upper-left
// 3x3 block carries a rotation; matrices the system builds have 0 in elements 3, 7, 11, 12,
// 13, 14 and 256 in element 15.
struct Mat4 {
  int32_t m[16];
};

// --- Scalar and vector operations ---------------------------------------------------------

// floor(sqrt(n)) by bit trial with a signed 32-bit comparison: exact for 0 <= n < 2^30.
int32_t isqrt(int32_t n);
// floor(sqrt(n)) for every 64-bit n >= 0 (the loader's wide normals).
int64_t isqrt64(int64_t n);

// isqrt(x^2 + y^2 + z^2) with squares and sum in 32 bits.
int32_t vecLength(const Vec3& v);
// v scaled to length 256 ((c * 256) / len, 32-bit product, truncating), then each component
// clamped to -128..127. The zero vector stays zero.
void vecNormalize(Vec3& v);
// q scaled to length 256, no clamp; a zero quaternion is left unchanged.
void quatNormalize(Quat& q);

// Each product shifted before the sum: (1,1,1).(1,1,1) is 0.
inline int32_t vecDot(const Vec3& a, const Vec3& b) {
  return wrapAdd(wrapAdd(wrapMul(a.x, b.x) >> 8, wrapMul(a.y, b.y) >> 8), wrapMul(a.z, b.z) >> 8);
}
inline void vecAdd(Vec3& out, const Vec3& a, const Vec3& b) {
  out = {wrapAdd(a.x, b.x), wrapAdd(a.y, b.y), wrapAdd(a.z, b.z)};
}
// s is a unit-256 factor: (s * x >> 8, s * y >> 8, s * z >> 8).
inline void vecScale(Vec3& out, const Vec3& v, int32_t s) {
  out = {wrapMul(s, v.x) >> 8, wrapMul(s, v.y) >> 8, wrapMul(s, v.z) >> 8};
}

// --- Matrices and quaternions -------------------------------------------------------------

void matIdentity(Mat4& m);

// Upper-left 3x3 times v: each row's sum of products is shifted once by 8.
inline void matMulVec(Vec3& out, const Mat4& m, const Vec3& v) {
  const int32_t* e = m.m;
  const int32_t x = v.x, y = v.y, z = v.z;
  out.x = wrapAdd(wrapAdd(wrapMul(e[0], x), wrapMul(e[1], y)), wrapMul(e[2], z)) >> 8;
  out.y = wrapAdd(wrapAdd(wrapMul(e[4], x), wrapMul(e[5], y)), wrapMul(e[6], z)) >> 8;
  out.z = wrapAdd(wrapAdd(wrapMul(e[8], x), wrapMul(e[9], y)), wrapMul(e[10], z)) >> 8;
}

// out = a b over all 16 elements, each sum of four products shifted once by 8.
// out may be a or b.
void matMul(Mat4& out, const Mat4& a, const Mat4& b);

// Ry(yaw) Rx(pitch) Rz(roll) from sinCos values in unit 256, with the engine's intermediate
// shifts. Angles count modulo 1024.
void matFromEuler(Mat4& m, int32_t yaw, int32_t pitch, int32_t roll);

// Hamilton product a (x) b, each component's sum shifted once by 8, then quatNormalize.
// out may be a or b.
void quatMul(Quat& out, const Quat& a, const Quat& b);
