// The two lookup tables of the 3D engine, both built once at start-up before any mesh is
// loaded: the cosine table (8.24) that serves sine and cosine, and the reciprocal table
// (16.16) that lets the rasterizer divide by small differences without a division.
#pragma once

#include <cstdint>

constexpr int COSINE_ENTRIES = 1024;
constexpr int RECIPROCAL_ENTRIES = 4096;
constexpr int RECIPROCAL_CENTRE = 2048;  // entry RECIPROCAL_CENTRE + d holds 65536 / d

// Static storage that start-up hands to buildCosineTable.
extern int32_t cosineStorage[COSINE_ENTRIES];
// The built table; points at (blank) cosineStorage until buildCosineTable runs.
extern const int32_t* cosineTable;

// Entry 2048 + d = 65536 / d truncated toward zero for d in -2048..2047, d != 0;
// entry 2048 = 65536.
extern int32_t reciprocalTable[RECIPROCAL_ENTRIES];

// Fills buffer[0..1023] with the two-term cosine recurrence (its rounding is part of the
// table: entry 256 is -19,937, not 0) and points cosineTable at it.
void buildCosineTable(int32_t* buffer);
void buildReciprocalTable();

// 65536 / d from the table, for d in -2048..2047.
inline int32_t reciprocal(int32_t d) { return reciprocalTable[RECIPROCAL_CENTRE + d]; }

struct SinCos {
  int32_t sin, cos;  // 8.24; shift right by 16 for unit 256
};

// Sine and cosine of an angle (1024 units per turn, low 10 bits count) by the quadrant rule,
// from entries 0..256 of cosineTable.
inline SinCos sinCos(int32_t angle) {
  const int32_t* t = cosineTable;
  const int f = angle & 255;
  switch ((angle >> 8) & 3) {
    case 0: return {t[256 - f], t[f]};
    case 1: return {t[f], -t[256 - f]};
    case 2: return {-t[256 - f], -t[f]};
    default: return {-t[f], t[256 - f]};
  }
}
