// The asset bank: every raw asset the show is built from, embedded in the binary at build time.
// Each entry is a pointer into one read-only blob and its length in bytes. Every asset starts on a
// 16-byte boundary, so the little-endian 16- and 32-bit records (key frames, camera paths, edge
// lists) can be read in place. Nothing here is written at run time.
//
// Formats:
//   palette          512 bytes: 256 RGB565 colours, each big-endian
//   raw image        width x height palette indices, row after row
//   packed image     run-length stream (after a byte-delta) that unpackImage expands
//   mesh             big-endian mesh file ("VORTMESH" header, vertex and face records)
//   face coords      6 bytes per face (u, v of corners a, b, c)
//   key frame        n vertices x 4 little-endian int16: x, y, z, unused
//   camera path      int32 key count, then per key int32 px, py, pz, w, x, y, z (little-endian)
//   edge list        pairs of little-endian uint16 vertex numbers
//   text mask        width x height bytes, 0 = no ink
#pragma once

#include <cstdint>

struct BankAsset {
  const uint8_t* data;
  uint32_t size;  // bytes
};

// The assets, declared from the one list of them (name, and element count for an array).
#define BANK_ONE(name) extern const BankAsset name;
#define BANK_ARRAY(name, count) extern const BankAsset name[count];
#include "fx2d/banklist.def"
#undef BANK_ONE
#undef BANK_ARRAY
