// The 16-bit pseudo-random generator: Lehmer, multiplier 75 modulo the prime 65537, offset by one.
#pragma once

#include <cstdint>

void seedRandom(int32_t value);  // seed = value & 0xFFFF
uint16_t nextRandom();           // one step; the new seed, 0..65535
