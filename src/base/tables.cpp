/*
 * Fills one table by recurrence and one by division; cosineTable then points into the caller's
 * buffer, which must outlive its readers.
 */
#include "base/tables.h"

int32_t cosineStorage[COSINE_ENTRIES];
const int32_t* cosineTable = cosineStorage;
int32_t reciprocalTable[RECIPROCAL_ENTRIES];

void buildCosineTable(int32_t* buffer) {
  buffer[0] = 16777216;  // 1.0 in 8.24
  buffer[1] = 16776900;  // cos of one angle unit, 0x00FFFEC4
  for (int k = 2; k < COSINE_ENTRIES; ++k) {
    const int64_t product = static_cast<int64_t>(buffer[k - 1]) * buffer[1];
    // Shifting by 23 instead of 24 doubles the product, as 2·cos(1)·cos(k-1) - cos(k-2) needs:
    // entry 2 is 33553168 - 16777216 = 16775952.
    const uint32_t scaled = static_cast<uint32_t>(product >> 23);
    buffer[k] = static_cast<int32_t>(scaled - static_cast<uint32_t>(buffer[k - 2]));
  }
  cosineTable = buffer;
}

void buildReciprocalTable() {
  for (int i = 0; i < RECIPROCAL_ENTRIES; ++i) {
    const int32_t d = i - RECIPROCAL_CENTRE;
    reciprocalTable[i] = d == 0 ? 65536 : 65536 / d;
  }
}
