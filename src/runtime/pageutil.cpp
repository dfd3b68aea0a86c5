/*
 * Copies and clears pages in fixed 128-byte blocks; only the byte-wise clear takes a length.
 */
#include "runtime/pageutil.h"

#include <cstdint>
#include <cstring>

namespace {
// Both frame sizes must stay multiples of this, as the loops handle no remainder: 153,600 is 1,200
// blocks.
constexpr int BLOCK_BYTES = 128;
}

void copyFrame(void* dst, const void* src) {
  auto* d = static_cast<uint8_t*>(dst);
  const auto* s = static_cast<const uint8_t*>(src);
  for (int i = 0; i < FRAME_COPY_BYTES; i += BLOCK_BYTES) std::memcpy(d + i, s + i, BLOCK_BYTES);
}

void clearFrame(Page* page) {
  auto* d = reinterpret_cast<uint8_t*>(page->pixels);
  for (int i = 0; i < PAGE_BYTES; i += BLOCK_BYTES) std::memset(d + i, 0, BLOCK_BYTES);
}

void clearBytes(void* buf, size_t n) {
  auto* d = static_cast<uint8_t*>(buf);
  for (size_t i = 0; i < n; ++i) d[i] = 0;
}
