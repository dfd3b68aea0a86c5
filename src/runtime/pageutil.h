// Bulk memory operations on pages: the per-frame copy and clear, and a byte-wise clear.
#pragma once

#include <cstddef>

#include "runtime/page.h"

constexpr int FRAME_COPY_BYTES = 151040;  // rows 0..235 of a page: 1,180 blocks of 128 bytes

// Copies the first 151,040 bytes of src to dst; nothing beyond. Both 32-bit aligned.
void copyFrame(void* dst, const void* src);
// Zeroes all 153,600 bytes of the page.
void clearFrame(Page* page);
// Zeroes n bytes one at a time; n = 0 does nothing.
void clearBytes(void* buf, size_t n);
