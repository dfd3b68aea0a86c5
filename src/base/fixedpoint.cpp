#include "base/fixedpoint.h"

#include "base/tables.h"

namespace {

constexpr std::array<uint32_t, SMALL_DIVISORS> makeSmallDivisorInverses() {
  std::array<uint32_t, SMALL_DIVISORS> t{};
  for (uint32_t b = 2; b < SMALL_DIVISORS; ++b) t[b] = static_cast<uint32_t>((((uint64_t{1} << 32) - 1) / b) + 1);
  return t;
}

// floor(sqrt(m)) for m < 4096, the top six bits of the root of any n < 2^30 (m = n >> 18).
constexpr std::array<uint8_t, 4096> makeRootsOfTops() {
  std::array<uint8_t, 4096> t{};
  for (uint32_t m = 0, r = 0; m < 4096; ++m) {
    while ((r + 1) * (r + 1) <= m) ++r;
    t[m] = static_cast<uint8_t>(r);
  }
  return t;
}
constinit const std::array<uint8_t, 4096> ROOTS_OF_TOPS = makeRootsOfTops();

// The bit trial of isqrt from bit k down, r and its square so far given: t = r | b is kept if
// t * t (wrapped to 32 bits, as the compare sees it above 2^31) is at most n. r has no bit at or
// below b's, so t * t = r * r + 2 r b + b * b, and the square is carried along instead of
// multiplied out.
template <int kFrom>
int32_t bitTrial(int32_t n, uint32_t r, uint32_t square) {
#pragma GCC unroll 16
  for (int k = kFrom; k >= 0; --k) {
    const uint32_t t = square + (r << (k + 1)) + (1u << (2 * k));
    if (static_cast<int32_t>(t) <= n) {
      r |= 1u << k;
      square = t;
    }
  }
  return static_cast<int32_t>(r);
}

}  // namespace

constinit const std::array<uint32_t, SMALL_DIVISORS> smallDivisorInverse = makeSmallDivisorInverses();

// The bit trial from bit 15. Below 2^30 no trial square wraps (the first, 2^30, fails), so it
// gives floor(sqrt(n)), whose bits from 9 up are the root of n >> 18: those come from the table
// and the trial takes the nine below.
int32_t isqrt(int32_t n) {
  if (static_cast<uint32_t>(n) < (1u << 30)) {
    const uint32_t r = uint32_t{ROOTS_OF_TOPS[static_cast<uint32_t>(n) >> 18]} << 9;
    return bitTrial<8>(n, r, r * r);
  }
  return bitTrial<15>(n, 0, 0);
}

int64_t isqrt64(int64_t n) {
  int64_t r = 0;
  for (int64_t b = int64_t{1} << 31; b != 0; b >>= 1) {
    const int64_t t = r | b;
    if (t * t <= n) r = t;
  }
  return r;
}

int32_t vecLength(const Vec3& v) {
  return isqrt(wrapAdd(wrapAdd(wrapMul(v.x, v.x), wrapMul(v.y, v.y)), wrapMul(v.z, v.z)));
}

static int32_t clampNormal(int32_t c) { return c > 127 ? 127 : (c < -128 ? -128 : c); }

void vecNormalize(Vec3& v) {
  const int32_t len = vecLength(v);
  if (len == 0) {
    v = {0, 0, 0};
    return;
  }
  v.x = clampNormal(divTruncSmall(wrapMul(v.x, 256), len));
  v.y = clampNormal(divTruncSmall(wrapMul(v.y, 256), len));
  v.z = clampNormal(divTruncSmall(wrapMul(v.z, 256), len));
}

void quatNormalize(Quat& q) {
  const int32_t sum =
      wrapAdd(wrapAdd(wrapMul(q.w, q.w), wrapMul(q.x, q.x)), wrapAdd(wrapMul(q.y, q.y), wrapMul(q.z, q.z)));
  const int32_t len = isqrt(sum);
  if (len == 0) return;
  q.w = divTruncSmall(wrapMul(q.w, 256), len);
  q.x = divTruncSmall(wrapMul(q.x, 256), len);
  q.y = divTruncSmall(wrapMul(q.y, 256), len);
  q.z = divTruncSmall(wrapMul(q.z, 256), len);
}

void matIdentity(Mat4& m) {
  for (int32_t& e : m.m) e = 0;
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = UNIT;
}

void matMul(Mat4& out, const Mat4& a, const Mat4& b) {
  Mat4 c;
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) {
      int32_t sum = 0;
      for (int i = 0; i < 4; ++i) sum = wrapAdd(sum, wrapMul(a.m[r * 4 + i], b.m[i * 4 + k]));
      c.m[r * 4 + k] = sum >> 8;
    }
  }
  out = c;
}

void matFromEuler(Mat4& m, int32_t yaw, int32_t pitch, int32_t roll) {
  const SinCos a1 = sinCos(yaw), a2 = sinCos(pitch), a3 = sinCos(roll);
  const int32_t s1 = a1.sin >> 16, c1 = a1.cos >> 16;
  const int32_t s2 = a2.sin >> 16, c2 = a2.cos >> 16;
  const int32_t s3 = a3.sin >> 16, c3 = a3.cos >> 16;
  int32_t* e = m.m;
  e[0] = (((s1 * s3) >> 8) * s2 + c1 * c3) >> 8;
  e[1] = (((s1 * s2) >> 8) * c3 - c1 * s3) >> 8;
  e[2] = (s1 * c2) >> 8;
  e[3] = 0;
  e[4] = (s3 * c2) >> 8;
  e[5] = (c3 * c2) >> 8;
  e[6] = -s2;
  e[7] = 0;
  e[8] = (((c1 * s2) >> 8) * s3 - c3 * s1) >> 8;
  e[9] = (((c1 * c3) >> 8) * s2 + s1 * s3) >> 8;
  e[10] = (c1 * c2) >> 8;
  e[11] = e[12] = e[13] = e[14] = 0;
  e[15] = UNIT;
}

void quatMul(Quat& out, const Quat& a, const Quat& b) {
  // Sums of four products, each formed in 32 bits and shifted once.
  auto sum4 = [](int32_t p, int32_t q, int32_t r, int32_t s) { return wrapAdd(wrapAdd(p, q), wrapAdd(r, s)) >> 8; };
  Quat q;
  q.w = sum4(wrapMul(a.w, b.w), wrapNeg(wrapMul(a.x, b.x)), wrapNeg(wrapMul(a.y, b.y)), wrapNeg(wrapMul(a.z, b.z)));
  q.x = sum4(wrapMul(a.w, b.x), wrapMul(a.x, b.w), wrapMul(a.y, b.z), wrapNeg(wrapMul(a.z, b.y)));
  q.y = sum4(wrapMul(a.w, b.y), wrapNeg(wrapMul(a.x, b.z)), wrapMul(a.y, b.w), wrapMul(a.z, b.x));
  q.z = sum4(wrapMul(a.w, b.z), wrapMul(a.x, b.y), wrapNeg(wrapMul(a.y, b.x)), wrapMul(a.z, b.w));
  quatNormalize(q);
  out = q;
}
