// Bulk memory operations on pages: the per-frame copy and clear, and a byte-wise clear.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/armlayout.h"
#include "base/page.h"

constexpr int FRAME_COPY_BYTES = 151040;  // rows 0..235 of a page: 1,180 blocks of 128 bytes
static_assert(ASM_FRAME_COPY_BYTES == FRAME_COPY_BYTES);

// Copies the first 151,040 bytes of src to dst; nothing beyond. Both 32-bit aligned.
void copyFrame(void* dst, const void* src);

#ifdef AFTERGLOW_ARM_ASM
// The same in hand-written ARMv4T code (copyframe_arm.S), byte for byte.
extern "C" void copyFrameArm(void* dst, const void* src);
#endif

// The one the present calls: the ARM copy in the console build, the portable one elsewhere.
inline void copyFrameFast(void* dst, const void* src) {
#ifdef AFTERGLOW_ARM_ASM
  copyFrameArm(dst, src);
#else
  copyFrame(dst, src);
#endif
}
// Zeroes all 153,600 bytes of the page.
void clearFrame(Page* page);
// Zeroes n bytes one at a time; n = 0 does nothing.
void clearBytes(void* buf, size_t n);

// n pixels of one colour from p (none for n <= 0): single pixels up to a 64-bit boundary, then
// four pixels a step as one 64-bit store (two words on 32-bit ARM), then the last ones. p lies in
// a page (pages are 32-bit aligned).
inline void fillPixels(uint16_t* p, int32_t n, uint16_t colour) {
  for (; n > 0 && (reinterpret_cast<uintptr_t>(p) & 7) != 0; --n) *p++ = colour;
  const uint64_t quad = colour * 0x0001000100010001ull;
#pragma GCC unroll 2
  for (; n >= 4; n -= 4, p += 4) std::memcpy(__builtin_assume_aligned(p, 8), &quad, 8);
  for (; n > 0; --n) *p++ = colour;
}
