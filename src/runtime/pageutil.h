// Bulk memory operations on pages: the per-frame copy and clear, and a byte-wise clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/page.h"

constexpr int FRAME_COPY_BYTES = 151040;  // rows 0..235 of a page: 1,180 blocks of 128 bytes

// Copies the first 151,040 bytes of src to dst; nothing beyond. Both 32-bit aligned.
void copyFrame(void* dst, const void* src);
// Zeroes all 153,600 bytes of the page.
void clearFrame(Page* page);
// Zeroes n bytes one at a time; n = 0 does nothing.
void clearBytes(void* buf, size_t n);

// n pixels of one colour from p (none for n <= 0): a single pixel up to a 32-bit boundary, then
// two pixels a word, then the last one. p lies in a page (pages are 32-bit aligned).
inline void fillPixels(uint16_t* p, int32_t n, uint16_t colour) {
  if (n <= 0) return;
  if (reinterpret_cast<uintptr_t>(p) & 2) {
    *p++ = colour;
    --n;
  }
  const uint32_t pair = colour * 0x10001u;
#pragma GCC unroll 4
  for (; n >= 2; n -= 2, p += 2) std::memcpy(__builtin_assume_aligned(p, 4), &pair, 4);
  if (n) *p = colour;
}
