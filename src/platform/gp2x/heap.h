// The memory newlib's malloc draws on through _sbrk: a static arena, since nothing is mapped past
// the end of a Linux process's data. Each program defines it with the size it needs.
#pragma once

#include <cstddef>
#include <cstdint>

struct HeapArena {
  uint8_t* start;
  size_t bytes;
};
extern const HeapArena heapArena;

#define CONSOLE_HEAP_ARENA(bytes)                  \
  alignas(8) static uint8_t heapArenaBytes[bytes]; \
  const HeapArena heapArena = {heapArenaBytes, sizeof heapArenaBytes}
