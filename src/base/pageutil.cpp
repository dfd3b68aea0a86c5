#include "base/pageutil.h"
#include "base/pixelwork.h"

#include <cstdint>
#include <cstring>

namespace {
// Aligned fixed-size blocks, which the compilers copy inline: on 32-bit ARM as eight registers
// loaded and stored, instead of a library call a block.
constexpr int BLOCK_BYTES = 32;
static_assert(FRAME_COPY_BYTES % BLOCK_BYTES == 0);
}  // namespace

void copyFrame(void* dst, const void* src) {
  auto* d = static_cast<uint8_t*>(__builtin_assume_aligned(dst, 4));
  const auto* s = static_cast<const uint8_t*>(__builtin_assume_aligned(src, 4));
  for (int i = 0; i < FRAME_COPY_BYTES; i += BLOCK_BYTES) std::memcpy(d + i, s + i, BLOCK_BYTES);
}

void clearFrame(Page* page) {
  if (!skipPixels) std::memset(page->pixels, 0, PAGE_BYTES);
}

void clearBytes(void* buf, size_t n) {
  auto* d = static_cast<uint8_t*>(buf);
  for (size_t i = 0; i < n; ++i) d[i] = 0;
}
