#include "base/random.h"

namespace {
int32_t seed = 0;  // 0..65535 after seeding and after every step
}

void seedRandom(int32_t value) { seed = value & 0xFFFF; }

uint16_t nextRandom() {
  const int32_t t = (seed + 1) * 75;  // at most 65,536 * 75: no overflow
  seed = t % 65537 - 1;               // t is never a multiple of the prime, so the result is 0..65535
  return static_cast<uint16_t>(seed);
}
