/*
 * Works out how long a processor's instruction fetches and data accesses stall it, deciding hits
 * and misses once and charging the cost to each bound's own clock. processorInit must come first,
 * as it allocates the maps that the lookups read. processorFetch and processorData try the TLB, if
 * there is one, then the cache; misses go through busRead, while queued stores and dirty victims
 * go through bufferWord. Both share each bound's bus and write buffer, so accesses should be
 * passed in program order. Only stalls are added to the clocks here, not the cycles of execution.
 */
#include "memmodel.h"

#include <stdlib.h>

/* The order must match HIGH (1) and UNBUFFERED (2), which are used as indices. */
const struct MemoryCosts memoryCosts[BOUNDS] = {
    {12, 2, 6, 12, 0},  /* low: line fill, write-buffer drain a word, uncached read, TLB walk */
    {30, 6, 18, 30, 0}, /* high */
    {30, 6, 18, 30, 1}, /* high, the windows unbuffered */
};

#define CHUNK_SHIFT 16 /* the resident maps' unit: 64 KiB of address space */
/* Half 0 is bit value 2 and half 1 is 4, together DIRTY_BOTH; value 1 is the valid bit. */
#define HALF_DIRTY(half) (2u << (half))
#define DIRTY_BOTH 6u

/* Zeroed memory means an empty cache: no valid bits and no resident lines. sets must be a power of
   two for the mask in setOf, and ways at most 255, since way + 1 is kept in a byte. */
static void cacheInit(struct Cache* c, struct CacheGeometry g) {
  c->g = g;
  c->line = calloc((size_t)(g.sets * g.ways), sizeof *c->line);
  c->state = calloc((size_t)(g.sets * g.ways), 1);
  c->next = calloc((size_t)g.sets, 1);
  c->where = calloc((size_t)1 << (32 - CHUNK_SHIFT), sizeof *c->where);
  c->misses = 0;
}

/* Allocates a chunk's map on first touch, even for a mere lookup. With 32-byte lines, address
   0x12345 uses chunk 1 and slot 0x2345 >> 5 = 282. */
static uint8_t* slotOf(struct Cache* c, uint32_t address) {
  uint8_t** chunk = &c->where[address >> CHUNK_SHIFT];
  if (!*chunk) *chunk = calloc((size_t)1 << (CHUNK_SHIFT - c->g.lineShift), 1);
  return &(*chunk)[(address & ((1u << CHUNK_SHIFT) - 1)) >> c->g.lineShift];
}

/* The way + 1 holding address's line, or 0. */
static int cacheFind(struct Cache* c, uint32_t address) { return *slotOf(c, address); }

static int setOf(const struct Cache* c, uint32_t address) {
  return (int)((address >> c->g.lineShift) & (uint32_t)(c->g.sets - 1));
}

/* Brings address's line in; returns the victim's dirty halves (state bits 1..2) and its line
 * address through victim. */
static unsigned cacheFill(struct Cache* c, uint32_t address, uint32_t* victim) {
  const int set = setOf(c, address);
  const int way = c->next[set];
  c->next[set] = (uint8_t)((way + 1) % c->g.ways);
  const int k = set * c->g.ways + way;
  unsigned dirty = 0;
  /* The victim's slot must be cleared, or a later lookup would still hit a line that is gone. An
     empty way leaves victim unset and returns 0, so callers may use victim only when the result is
     nonzero. */
  if (c->state[k] & 1) {
    *victim = c->line[k] << c->g.lineShift;
    *slotOf(c, *victim) = 0;
    dirty = c->state[k] & DIRTY_BOTH;
  }
  c->line[k] = address >> c->g.lineShift;
  c->state[k] = 1;
  *slotOf(c, address) = (uint8_t)(way + 1);
  ++c->misses;
  return dirty;
}

static void tlbInit(struct Tlb* t) {
  t->next = t->used = 0;
  /* One byte for each 4 KiB page of the 32-bit address space, so a lookup needs no search. */
  t->resident = calloc((size_t)1 << 20, 1);
}

/* 1 if address's page was in the TLB; otherwise it is now. */
static int tlbLookup(struct Tlb* t, uint32_t address) {
  const uint32_t page = address >> 12;
  if (t->resident[page]) return 1;
  /* Once all entries are used, next points at the oldest one, whose page must stop being resident
     before it is overwritten. */
  if (t->used == TLB_ENTRIES) t->resident[t->page[t->next]] = 0;
  else ++t->used;
  t->page[t->next] = page;
  t->next = (t->next + 1) % TLB_ENTRIES;
  t->resident[page] = 1;
  return 0;
}

void processorInit(struct Processor* p, struct CacheGeometry g, int tlbs) {
  cacheInit(&p->icache, g);
  cacheInit(&p->dcache, g);
  p->tlbs = tlbs;
  if (tlbs) {
    tlbInit(&p->itlb);
    tlbInit(&p->dtlb);
  }
  for (int b = 0; b < BOUNDS; ++b) {
    struct BusTiming z = {0};
    p->t[b] = z;
  }
}

/* ---- one bound's bus and write buffer ---- */

static void retire(struct BusTiming* t, uint64_t now) {
  /* Completion times only grow from head to tail, because busFree never goes back, so stopping at
     the first unfinished item is enough. */
  while (t->words && t->word[t->wordHead] <= now) {
    t->wordHead = (t->wordHead + 1) % WB_WORDS;
    --t->words;
  }
  while (t->entries && t->entry[t->entryHead].done <= now) {
    t->entryHead = (t->entryHead + 1) % WB_ADDRESSES;
    --t->entries;
  }
}

/* A read on the bus at now, of cost cycles: it waits for the write buffer to drain. Returns the
 * stall. */
static uint64_t busRead(struct BusTiming* t, uint64_t now, unsigned cost) {
  /* busFree already includes all queued words, so the buffer is empty when the read starts. With
     now = 100, busFree = 112 and a cost of 30, the read ends at 142 and stalls 42 cycles. */
  const uint64_t start = t->busFree > now ? t->busFree : now;
  t->busFree = start + cost;
  t->words = t->entries = 0;
  return t->busFree - now;
}

/* A word into the write buffer at now; returns the stall while the buffer is full. */
static uint64_t bufferWord(struct BusTiming* t, uint64_t now, uint32_t address, uint64_t run, unsigned drain) {
  const uint64_t asked = now;
  retire(t, now);
  const int tail = (t->entryHead + t->entries - 1) % WB_ADDRESSES;
  /* entries is tested first, because tail can be -1 when the buffer is empty. A word joins the
     last entry only if it has the same run and the next address. */
  const int merge = t->entries && t->entry[tail].run == run && t->entry[tail].next == address;
  /* With no free address, the core waits until the oldest entry has drained; a full set of words
     below waits for just one word. */
  if (!merge && t->entries == WB_ADDRESSES) {
    now = t->entry[t->entryHead].done;
    retire(t, now);
  }
  if (t->words == WB_WORDS) {
    now = t->word[t->wordHead];
    retire(t, now);
  }
  /* The word drains behind the core's back: only waits for room count as a stall. With an idle
     bus, now = 50 and a drain of 6, it is done at 56 and the stall is 0. */
  const uint64_t start = t->busFree > now ? t->busFree : now;
  t->busFree = start + drain;
  t->word[(t->wordHead + t->words) % WB_WORDS] = t->busFree;
  ++t->words;
  if (merge && t->entries) {
    t->entry[tail].done = t->busFree;
    t->entry[tail].next = address + 4;
  } else {
    const int e = (t->entryHead + t->entries) % WB_ADDRESSES;
    t->entry[e].done = t->busFree;
    t->entry[e].next = address + 4;
    t->entry[e].run = run;
    ++t->entries;
  }
  return now - asked;
}

/* A castout of a victim's dirty halves into the write buffer as one entry. */
static uint64_t castout(struct BusTiming* t, uint64_t now, uint32_t victim, unsigned dirty, int lineShift, uint64_t run,
                        unsigned drain) {
  /* For 32-byte lines a half is 16 bytes, or four words. All words carry one run and, if both
     halves are dirty, adjacent addresses, so they merge into a single entry. */
  const uint32_t half = 1u << (lineShift - 1);
  uint64_t stall = 0;
  for (int h = 0; h < 2; ++h) {
    if (!(dirty & HALF_DIRTY(h))) continue;
    for (uint32_t a = victim + (uint32_t)h * half; a < victim + (uint32_t)(h + 1) * half; a += 4)
      stall += bufferWord(t, now + stall, a, run, drain);
  }
  return stall;
}

void processorFetch(struct Processor* p, uint32_t first, uint32_t last, uint64_t stall[BOUNDS]) {
  const int shift = p->icache.g.lineShift;
  for (int b = 0; b < BOUNDS; ++b) stall[b] = 0;
  /* No page number of 20 bits equals this value, so the first line looks up the TLB; later lines
     do so only on a new page. */
  uint32_t lastPage = ~0u;
  for (uint32_t line = first >> shift; line <= last >> shift; ++line) {
    const uint32_t a = line << shift;
    if (p->tlbs && a >> 12 != lastPage) {
      lastPage = a >> 12;
      if (!tlbLookup(&p->itlb, a))
        for (int b = 0; b < BOUNDS; ++b)
          stall[b] += busRead(&p->t[b], p->t[b].clock + stall[b], memoryCosts[b].tlbWalk);
    }
    if (cacheFind(&p->icache, a)) continue;
    uint32_t victim;
    cacheFill(&p->icache, a, &victim); /* the I-cache is never dirty */
    for (int b = 0; b < BOUNDS; ++b) stall[b] += busRead(&p->t[b], p->t[b].clock + stall[b], memoryCosts[b].lineFill);
  }
  /* The clocks move only now, which is why the reads above start at clock + stall. */
  for (int b = 0; b < BOUNDS; ++b) p->t[b].clock += stall[b];
}

int processorData(struct Processor* p, uint32_t address, int store, enum Access kind, const uint64_t now[BOUNDS],
                  uint64_t run, uint64_t stall[BOUNDS]) {
  for (int b = 0; b < BOUNDS; ++b) stall[b] = 0;
  if (p->tlbs && !tlbLookup(&p->dtlb, address))
    for (int b = 0; b < BOUNDS; ++b) stall[b] += busRead(&p->t[b], now[b], memoryCosts[b].tlbWalk);
  int filled = 0;
  if (kind == CACHED) {
    const int way = cacheFind(&p->dcache, address);
    /* cacheFind returns way + 1, hence the - 1 in the index below. A hit costs no stall; a store
       only marks its half dirty. */
    if (way) {
      if (store) {
        struct Cache* c = &p->dcache;
        const int half = (int)((address >> (c->g.lineShift - 1)) & 1);
        c->state[setOf(c, address) * c->g.ways + way - 1] |= (uint8_t)HALF_DIRTY(half);
      }
    } else if (store) {
      /* A store miss does not bring the line in; the word goes straight to the write buffer, and
         the cache stays as it was. */
      for (int b = 0; b < BOUNDS; ++b)
        stall[b] += bufferWord(&p->t[b], now[b] + stall[b], address & ~3u, run, memoryCosts[b].drainWord);
    } else {
      uint32_t victim = 0;
      const unsigned dirty = cacheFill(&p->dcache, address, &victim);
      filled = 1;
      for (int b = 0; b < BOUNDS; ++b) {
        /* The fill comes first and the victim is queued after it, so the load does not wait for
           the castout's words to drain. ~run keeps them from merging with stores of the current
           run. */
        stall[b] += busRead(&p->t[b], now[b] + stall[b], memoryCosts[b].lineFill);
        if (dirty)
          stall[b] += castout(&p->t[b], now[b] + stall[b], victim, dirty, p->dcache.g.lineShift, ~run,
                              memoryCosts[b].drainWord);
      }
    }
  } else if (!store) {
    for (int b = 0; b < BOUNDS; ++b) stall[b] += busRead(&p->t[b], now[b] + stall[b], memoryCosts[b].uncachedRead);
  } else {
    for (int b = 0; b < BOUNDS; ++b) {
      /* Decided for each bound, as the same window store is buffered at the first two and stalls
         the core at the third. */
      if (kind == UNCACHED_BUFFERED && !memoryCosts[b].unbufferedWindows) {
        stall[b] += bufferWord(&p->t[b], now[b] + stall[b], address & ~3u, run, memoryCosts[b].drainWord);
        continue;
      }
      /* an unbuffered store holds the core until it is written */
      struct BusTiming* t = &p->t[b];
      const uint64_t at = now[b] + stall[b];
      const uint64_t start = t->busFree > at ? t->busFree : at;
      t->busFree = start + memoryCosts[b].drainWord;
      /* The store began only after everything queued had drained, so the buffer is empty. */
      t->words = t->entries = 0;
      stall[b] += t->busFree - at;
    }
  }
  for (int b = 0; b < BOUNDS; ++b) p->t[b].clock += stall[b];
  return filled;
}
