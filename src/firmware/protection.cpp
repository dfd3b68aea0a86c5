// The ARM940T's protection unit and caches. The core has no MMU: eight regions, each a power of
// two in size on a boundary of its size, say what may be cached and buffered; a higher region
// number wins where two overlap. Two are used:
//   region 0: the whole 4 GiB, uncached and unbuffered: the music block, the scratch buffer, the
//             stream and the ring, which the main processor shares, are seen as it writes them;
//   region 1: the window's first 2 MiB (code, stack, the decoder's arena), instruction- and
//             data-cached, write-back: memory only the co-processor uses.
// Both allow full access. The caches are invalidated before they are switched on, since the
// main processor has just copied a new image over whatever they held.
#include <cstdint>

#include "audio/musicblock.h"

namespace {

// A region register: base (a multiple of its size), size 2^(n+1) bytes as n in bits 1-5, enable.
constexpr uint32_t region(uint32_t base, uint32_t sizeLog2) { return base | (sizeLog2 - 1) << 1 | 1; }

constexpr uint32_t REGION_ALL = region(0, 32);
constexpr uint32_t REGION_PRIVATE = region(0, 21);  // 2 MiB
static_assert(1u << 21 == MUSIC_BLOCK_OFFSET, "the shared memory starts where the cached region ends");
static_assert(DECODER_ARENA_OFFSET + DECODER_ARENA_BYTES <= 1u << 21 && FIRMWARE_STACK_TOP <= 1u << 21);

constexpr uint32_t CACHED_REGIONS = 1u << 1;         // instruction and data caches: region 1
constexpr uint32_t BUFFERED_REGIONS = 1u << 1;       // with the write buffer: write-back
constexpr uint32_t FULL_ACCESS = 3u << 0 | 3u << 2;  // regions 0 and 1: read and write

constexpr uint32_t CONTROL_PROTECTION = 1u << 0;
constexpr uint32_t CONTROL_DATA_CACHE = 1u << 2;
constexpr uint32_t CONTROL_INSTRUCTION_CACHE = 1u << 12;

}  // namespace

extern "C" void setUpMemoryProtection() {
  uint32_t control;
  asm volatile("mrc p15, 0, %0, c1, c0, 0" : "=r"(control));
  control &= ~(CONTROL_PROTECTION | CONTROL_DATA_CACHE | CONTROL_INSTRUCTION_CACHE);
  asm volatile("mcr p15, 0, %0, c1, c0, 0" : : "r"(control));
  asm volatile("mcr p15, 0, %0, c7, c5, 0" : : "r"(0));  // invalidate the instruction cache
  asm volatile("mcr p15, 0, %0, c7, c6, 0" : : "r"(0));  // invalidate the data cache

  // Data regions (opcode 2 = 0) and instruction regions (opcode 2 = 1); 2-7 stay disabled.
  asm volatile("mcr p15, 0, %0, c6, c0, 0" : : "r"(REGION_ALL));
  asm volatile("mcr p15, 0, %0, c6, c0, 1" : : "r"(REGION_ALL));
  asm volatile("mcr p15, 0, %0, c6, c1, 0" : : "r"(REGION_PRIVATE));
  asm volatile("mcr p15, 0, %0, c6, c1, 1" : : "r"(REGION_PRIVATE));
  asm volatile("mcr p15, 0, %0, c2, c0, 0" : : "r"(CACHED_REGIONS));
  asm volatile("mcr p15, 0, %0, c2, c0, 1" : : "r"(CACHED_REGIONS));
  asm volatile("mcr p15, 0, %0, c3, c0, 0" : : "r"(BUFFERED_REGIONS));
  asm volatile("mcr p15, 0, %0, c5, c0, 0" : : "r"(FULL_ACCESS));
  asm volatile("mcr p15, 0, %0, c5, c0, 1" : : "r"(FULL_ACCESS));

  control |= CONTROL_PROTECTION | CONTROL_DATA_CACHE | CONTROL_INSTRUCTION_CACHE;
  asm volatile("mcr p15, 0, %0, c1, c0, 0" : : "r"(control) : "memory");
}
