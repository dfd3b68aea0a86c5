/* The memory side of one ARM9 processor: I and D caches, TLBs and a write buffer in front of one
 * bus, timed for two sets of memory costs (the low and the high bound) at once. The caches and
 * TLBs do not depend on timing, so they are modelled once; each bound has its own clock, bus and
 * write buffer. A third bound takes the high costs with the bufferable windows unbuffered.
 *   - Caches: round-robin replacement in each set; the D-cache allocates on reads only and is
 *     write-back with a dirty bit for each half line; a dirty victim's halves go to the write
 *     buffer as one entry (a castout).
 *   - Write buffer: 4 addresses and 16 words. The words of one LDM/STM run share an address; any
 *     other store takes an address of its own and a word whatever its width. It drains one word
 *     after the other on the bus, in the background.
 *   - The bus does one thing at a time: a line fill, an uncached read or a TLB walk waits until
 *     the write buffer is empty, then stalls the core for its whole cost.
 *   - TLBs: fully associative, round-robin, 4 KiB pages; a miss costs one walk.
 * All addresses are virtual: the twin under qemu-arm maps them one to one. */
#pragma once

#include <stdint.h>

/* The bounds: the low and high memory costs, and the high costs with the bufferable windows (the
 * display pages and the co-processor's window) unbuffered, as Linux may map them. */
#define BOUNDS 3
#define HIGH 1       /* the bound the goals are measured at ... */
#define UNBUFFERED 2 /* ... and this one */

struct MemoryCosts {
  unsigned lineFill, drainWord, uncachedRead, tlbWalk;
  int unbufferedWindows; /* a store to an UNCACHED_BUFFERED address waits for the bus */
};
extern const struct MemoryCosts memoryCosts[BOUNDS]; /* low, high, unbuffered */

struct CacheGeometry {
  int lineShift, sets, ways;
};

struct Cache {
  struct CacheGeometry g;
  uint32_t* line;  /* [set * ways + way]: line number (address >> lineShift) */
  uint8_t* state;  /* bit 0 valid, bit 1 first half dirty, bit 2 second half dirty */
  uint8_t* next;   /* round-robin victim of each set */
  uint8_t** where; /* way + 1 of each resident line, by 64 KiB of address space */
  uint64_t misses;
};

#define TLB_ENTRIES 64
struct Tlb {
  uint32_t page[TLB_ENTRIES];
  int next, used;
  uint8_t* resident; /* by page number */
};

/* One bound's timing: the core's clock and the bus with its write buffer. */
#define WB_WORDS 16
#define WB_ADDRESSES 4
struct BusTiming {
  uint64_t clock;   /* core cycles so far */
  uint64_t busFree; /* when the bus has drained everything queued */
  uint64_t word[WB_WORDS];
  int wordHead, words;
  struct {
    uint64_t done;
    uint32_t next;
    uint64_t run;
  } entry[WB_ADDRESSES];
  int entryHead, entries;
};

enum Access { CACHED, UNCACHED_BUFFERED, UNCACHED_UNBUFFERED };

struct Processor {
  struct Cache icache, dcache;
  int tlbs; /* 0: a protection unit, no TLBs */
  struct Tlb itlb, dtlb;
  struct BusTiming t[BOUNDS];
};

void processorInit(struct Processor* p, struct CacheGeometry g, int tlbs);

/* Fetching the instructions from first to last (addresses), at each bound's clock: the stalls
 * are added to the clocks and to stall[]. */
void processorFetch(struct Processor* p, uint32_t first, uint32_t last, uint64_t stall[BOUNDS]);

/* One data access, made at time now[b] of each bound (the clock may already hold the rest of the
 * instruction's block). run tells the words of one LDM/STM apart from other stores (equal for
 * the same instruction's run, different otherwise). Stalls as above. Returns 1 for a D-cache
 * miss that filled a line. */
int processorData(struct Processor* p, uint32_t address, int store, enum Access kind, const uint64_t now[BOUNDS],
                  uint64_t run, uint64_t stall[BOUNDS]);
