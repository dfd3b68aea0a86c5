#include "arena.h"

#include <cstring>

// Each block starts with its header; the payload follows, 8-byte aligned. Blocks lie end to end
// from the span's start up to top_; past top_ the span is untouched.
struct Arena::Header {
  uint32_t size;  // of the whole block, header included; a multiple of 8
  uint32_t used;
};

namespace {
constexpr size_t ALIGN = 8;
constexpr size_t HEADER = 8;
constexpr size_t MIN_SPLIT = HEADER + ALIGN;  // a remainder worth keeping as a free block

size_t blockSizeFor(size_t bytes) { return (bytes + HEADER + ALIGN - 1) & ~(ALIGN - 1); }
}  // namespace

void Arena::init(uint8_t* base, size_t bytes) {
  const uintptr_t start = (reinterpret_cast<uintptr_t>(base) + ALIGN - 1) & ~uintptr_t{ALIGN - 1};
  const size_t skipped = start - reinterpret_cast<uintptr_t>(base);
  base_ = reinterpret_cast<uint8_t*>(start);
  bytes_ = bytes > skipped ? (bytes - skipped) & ~(ALIGN - 1) : 0;
  top_ = 0;
  highWater_ = 0;
}

void Arena::reset() { top_ = 0; }

void* Arena::allocate(size_t bytes) {
  if (bytes > bytes_) return nullptr;
  const size_t need = blockSizeFor(bytes);
  // First fit among the blocks below top_, merging runs of free blocks on the way.
  size_t at = 0;
  while (at < top_) {
    Header* h = reinterpret_cast<Header*>(base_ + at);
    if (!h->used) {
      while (at + h->size < top_) {
        Header* next = reinterpret_cast<Header*>(base_ + at + h->size);
        if (next->used) break;
        h->size += next->size;
      }
      if (at + h->size == top_) {  // a free run at the end: give it back to the untouched part
        top_ = at;
        break;
      }
      if (h->size >= need) {
        if (h->size - need >= MIN_SPLIT) {
          Header* rest = reinterpret_cast<Header*>(base_ + at + need);
          rest->size = static_cast<uint32_t>(h->size - need);
          rest->used = 0;
          h->size = static_cast<uint32_t>(need);
        }
        h->used = 1;
        return h + 1;
      }
    }
    at += h->size;
  }
  if (need > bytes_ - top_) return nullptr;
  Header* h = reinterpret_cast<Header*>(base_ + top_);
  h->size = static_cast<uint32_t>(need);
  h->used = 1;
  top_ += need;
  if (top_ > highWater_) highWater_ = top_;
  return h + 1;
}

void Arena::release(void* p) {
  if (p) (static_cast<Header*>(p) - 1)->used = 0;
}

void* Arena::resize(void* p, size_t bytes) {
  if (!p) return allocate(bytes);
  Header* h = static_cast<Header*>(p) - 1;
  const size_t have = h->size - HEADER;
  if (bytes <= have) return p;
  void* moved = allocate(bytes);
  if (!moved) return nullptr;  // the old block stays, as realloc leaves it
  std::memcpy(moved, p, have);
  h->used = 0;
  return moved;
}
