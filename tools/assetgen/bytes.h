// Byte-order helpers for writing the bank's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Only the low 16 bits are kept, so callers may pass a wider value.
inline void putBE16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
inline void putBE32(Bytes& out, uint32_t v) {
  // High half first: 0x01020304 is written as 01 02 03 04.
  putBE16(out, v >> 16);
  putBE16(out, v & 0xFFFF);
}
inline void putLE16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void putLE32(Bytes& out, uint32_t v) {
  putLE16(out, v & 0xFFFF);
  putLE16(out, v >> 16);
}
