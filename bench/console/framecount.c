/* A QEMU TCG plugin that counts the guest instructions of each displayed frame of the headless
 * twin and estimates their cycles on the console's processors; framereport.c prints the console
 * benchmark's tables from the counts.
 *
 *   qemu-arm -cpu ti925t -plugin framecount.so,ARG=VALUE,... afterglow-headless --headless
 *
 * Arguments (addresses in hex, from the ELF's symbol table; A-B is a function's extent):
 *   start=A-B      the show's entry: what runs before it (the board's own set-up) is not counted;
 *                  the frames after the frame loop has returned into it (the shutdown's black
 *                  pages) are left out
 *   flip=A         a function entered once per page flip; a frame is the work between two flips
 *   loop=A         the frame loop's entry: everything before it is start-up
 *   decoder=A      the decoder side's step function: from its entry ...
 *   agents=A-B     ... until the next instruction in this range (the loop that calls the step), the
 *                  work is the decoder's (the co-processor's on the console), counted apart
 *   board=A-B      the board's constructor, and
 *   memset=A-B     the fill it calls: its first fill is the display window (uncached but
 *                  bufferable on the console), its second the co-processor's window
 *   present=A-B    the function that copies the off-screen frame to the display, and
 *   copy=A-B       the copy it calls: what the copy reads is the off-screen frame (pixels)
 *   parts=FILE     a trace of the same show (`frame position part cue hash` lines): each frame's part
 *   skip=FILE      optional: names of the decoder's own functions, left out of the top-functions lists
 *   report=FILE    where the tables go (default: standard error)
 *   frames=FILE    optional: one line per frame of the frame loop: frame part instructions, cycles
 *                  low, high and unbuffered, the decoder's instructions and co-processor cycles low
 *                  and high
 *
 * The cycle model is in armtiming.h (the core) and memmodel.h (caches, TLBs, write buffer); the
 * tables are printed by framereport.c.
 * Debian ships no qemu-plugin.h, so the few declarations of QEMU 7.2's plugin API (version 1) that
 * this uses are written out below.
 */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "armtiming.h"
#include "framecount.h"
#include "memmodel.h"

/* ---- QEMU 7.2 plugin API, version 1 (the subset used here) ---- */
typedef uint64_t qemu_plugin_id_t;
typedef uint32_t qemu_plugin_meminfo_t;
struct qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
enum qemu_plugin_mem_rw { QEMU_PLUGIN_MEM_R = 1, QEMU_PLUGIN_MEM_W, QEMU_PLUGIN_MEM_RW };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);
typedef void (*qemu_plugin_vcpu_mem_cb_t)(unsigned int vcpu_index, qemu_plugin_meminfo_t info, uint64_t vaddr,
                                          void* userdata);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_register_vcpu_mem_cb(struct qemu_plugin_insn* insn, qemu_plugin_vcpu_mem_cb_t cb,
                                      enum qemu_plugin_cb_flags flags, enum qemu_plugin_mem_rw rw, void* userdata);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
const void* qemu_plugin_insn_data(const struct qemu_plugin_insn* insn);
size_t qemu_plugin_insn_size(const struct qemu_plugin_insn* insn);
uint64_t qemu_plugin_insn_vaddr(const struct qemu_plugin_insn* insn);
const char* qemu_plugin_insn_symbol(const struct qemu_plugin_insn* insn);
unsigned int qemu_plugin_mem_size_shift(qemu_plugin_meminfo_t info);
bool qemu_plugin_mem_is_store(qemu_plugin_meminfo_t info);
#define QEMU_PLUGIN_EXPORT __attribute__((visibility("default")))
QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;
QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const struct qemu_info_t* info, int argc, char** argv);

#define PAGE_BYTES 153600
#define COPROCESSOR_CACHED 0x200000 /* the firmware's cached region: the window's first 2 MiB */

static void addTally(struct Tally* to, const struct Tally* a, const struct Tally* minus) {
  to->insns += a->insns - minus->insns;
  for (int b = 0; b < BOUNDS; ++b) to->cycles[b] += a->cycles[b] - minus->cycles[b];
  to->pixelBytes += a->pixelBytes - minus->pixelBytes;
  to->misses += a->misses - minus->misses;
}

struct Block;
/* A load or store of a block: its place in the block's timing. Its issue cycle is the block's;
 * the rest of its cost is charged as it reaches memory, so that one whose condition fails costs
 * one cycle: its interlock (and a single-register LDM or STM's second cycle) with its first
 * access, one cycle with each further access (the registers of an LDM or STM, SWP's store). */
struct MemoryInsn {
  struct Block* block;
  uint16_t index, offset; /* instruction number; issue cycles before it in the block */
  uint16_t interlock;     /* cycles after its first access */
  int viaStack;           /* its base register is SP (a push, a pop, a local) */
};

/* One translated block: its static timing, and what it has done on the main processor. Blocks
 * live in fixed chunks so that they never move. */
struct Block {
  struct Tally now, atFlip, atLoop;
  struct Tally part[MAX_PARTS]; /* in the frames of each part */
  uint32_t vaddr, last;         /* first and last instruction */
  uint32_t insns, cycles;       /* instructions; issue cycles with the other instructions' interlocks */
  int function;
  int endsWritingPc;        /* the last instruction may write the PC (its refill's cycles): taken unless the next
                               block follows */
  struct ArmTiming edge[4]; /* its last two and first two instructions (NOPs where it has fewer) */
  struct MemoryInsn* memory;
};
#define CHUNK 4096
static struct Block** chunks;
static int chunkCount, blockCount;
#define BLOCK(i) (&chunks[(i) / CHUNK][(i) % CHUNK])

struct Function* functions;
static int functionCount, functionCapacity;
#define NAME_SLOTS 65536
static int nameSlot[NAME_SLOTS]; /* function index + 1, 0 = free */

static int inRange(const struct Range* r, uint64_t a) { return a >= r->lo && a < r->hi; }

static uint64_t flipAddr, loopAddr, decoderAddr;
static struct Range startCode, agents, boardCode, memsetCode, presentCode, copyCode;
static char** skipNames;
static int skipCount;
static const char* reportPath;
static const char* framesPath;

/* What the board's memory is, learnt from the calls above while the program runs. */
struct Range displayWindow, coprocessorWindow, offscreen;
static int windowsSeen;
enum Watch { WATCH_NONE, WATCH_WINDOW, WATCH_FRAME };
static enum Watch watching;
static struct Range watched;

/* The two processors: the main one (ARM920T) and, for the decoder's work, the co-processor
 * (ARM940T). */
static struct Processor mainCpu, coCpu;
static int inDecoder;
static struct Processor* cpu = &mainCpu;
static uint64_t blockStart[BOUNDS], blockStall[BOUNDS]; /* the running block's timing */
static struct Block* running;
static uint64_t serial;          /* block executions so far */
static uint64_t lastRun = ~0ull; /* the instruction run of the last memory access (see onMemory) */
static unsigned tailLoads;       /* the running block's last two instructions that reached memory */

/* The running totals. */
static uint64_t total;        /* every instruction so far */
static uint64_t frameStart;   /* total at the last flip (or at the loop's start) */
static uint64_t decoderStart; /* total when the decoder's step was entered */
static uint64_t frameDecoder; /* decoder instructions in the frame so far */
static uint64_t frameClock[BOUNDS], frameCoClock[BOUNDS], loopCoClock[BOUNDS];
static int started, inLoop, inShutdown;
uint64_t startupMain, startupDecoder;
long flips;
static long firstLoopFrame;

/* Per frame, from the trace and the run. */
static int* framePart; /* index = frame number: the part on its trace line */
long traceFrames;
int* frameOwner;
uint64_t* frameMain;
uint64_t* frameDec;
uint64_t* frameCycles[BOUNDS];
uint64_t* frameCoCycles[BOUNDS];

struct Worst worstInsns[MAX_PARTS], worstCycles[MAX_PARTS];
struct Worst startupTop;

static int functionOf(const char* name) {
  static const char noSymbol[] = "(no symbol)";
  if (!name) name = noSymbol;
  uintptr_t h = ((uintptr_t)name >> 3) * 2654435761u;
  for (unsigned i = (unsigned)(h % NAME_SLOTS);; i = (i + 1) % NAME_SLOTS) {
    if (nameSlot[i] == 0) {
      if (functionCount == functionCapacity) {
        functionCapacity = functionCapacity ? 2 * functionCapacity : 1024;
        functions = realloc(functions, sizeof *functions * (size_t)functionCapacity);
      }
      struct Function* f = &functions[functionCount];
      memset(f, 0, sizeof *f);
      f->name = name;
      for (int k = 0; k < skipCount; ++k)
        if (strcmp(skipNames[k], name) == 0) f->skip = 1;
      nameSlot[i] = ++functionCount;
      return functionCount - 1;
    }
    if (functions[nameSlot[i] - 1].name == name) return nameSlot[i] - 1;
  }
}

static struct Block* newBlock(void) {
  if (blockCount == chunkCount * CHUNK) {
    chunks = realloc(chunks, sizeof *chunks * (size_t)(chunkCount + 1));
    chunks[chunkCount++] = calloc(CHUNK, sizeof(struct Block));
  }
  struct Block* b = BLOCK(blockCount);
  ++blockCount;
  return b;
}

/* ---- function lists ---- */

/* Each function's tally over the blocks' tallies now - since (since = NULL: a part's, by index). */
static void sumFunctions(size_t sinceOffset, int part) {
  for (int f = 0; f < functionCount; ++f) memset(&functions[f].sum, 0, sizeof functions[f].sum);
  static const struct Tally zero;
  for (int i = 0; i < blockCount; ++i) {
    struct Block* b = BLOCK(i);
    if (part >= 0) addTally(&functions[b->function].sum, &b->part[part], &zero);
    else addTally(&functions[b->function].sum, &b->now, (const struct Tally*)((const char*)b + sinceOffset));
  }
}

void sumFunctionsOfLoop(void) { sumFunctions(offsetof(struct Block, atLoop), -1); }
void sumFunctionsOfPart(int part) { sumFunctions(0, part); }

uint64_t byInsns(const struct Tally* t) { return t->insns; }
uint64_t byCycles(const struct Tally* t) { return t->cycles[HIGH]; }
uint64_t byPixels(const struct Tally* t) { return t->pixelBytes; }

int takeTop(uint64_t (*key)(const struct Tally*)) {
  int best = -1;
  for (int f = 0; f < functionCount; ++f) {
    if (functions[f].skip || key(&functions[f].sum) == 0) continue;
    if (best < 0 || key(&functions[f].sum) > key(&functions[best].sum)) best = f;
  }
  return best;
}

static void keepTop(struct Worst* w, uint64_t (*key)(const struct Tally*)) {
  for (int k = 0; k < TOP_FUNCTIONS; ++k) {
    const int best = takeTop(key);
    w->names[k] = best < 0 ? NULL : functions[best].name;
    if (best < 0) continue;
    w->tops[k] = functions[best].sum;
    memset(&functions[best].sum, 0, sizeof functions[best].sum);
  }
}

/* The frame that ended belongs to part (-1: none): the blocks' work goes to that part's tally. */
static void markFlipOf(int part) {
  for (int i = 0; i < blockCount; ++i) {
    struct Block* b = BLOCK(i);
    if (part >= 0 && part < MAX_PARTS) addTally(&b->part[part], &b->now, &b->atFlip);
    b->atFlip = b->now;
  }
}

/* ---- frames ---- */

static void closeFrame(void) {
  ++flips;
  const uint64_t all = total - frameStart, dec = frameDecoder;
  uint64_t cycles[BOUNDS], coCycles[BOUNDS];
  for (int b = 0; b < BOUNDS; ++b) {
    cycles[b] = mainCpu.t[b].clock - frameClock[b];
    coCycles[b] = coCpu.t[b].clock - frameCoClock[b];
    frameClock[b] = mainCpu.t[b].clock;
    frameCoClock[b] = coCpu.t[b].clock;
  }
  frameStart = total;
  frameDecoder = 0;
  if (!inLoop) {
    startupMain += all - dec;
    startupDecoder += dec;
    return;
  }
  if (inShutdown || flips > traceFrames) return; /* the black pages of the shutdown */
  /* A trace line shows the part after the frame's timeline step: the frame was drawn by the part
   * of the line before (the first frame of the loop by part 1, which start-up sets up). */
  const int part = flips == firstLoopFrame ? 1 : framePart[flips - 1];
  frameOwner[flips] = part;
  frameMain[flips] = all - dec;
  frameDec[flips] = dec;
  for (int b = 0; b < BOUNDS; ++b) {
    frameCycles[b][flips] = cycles[b];
    frameCoCycles[b][flips] = coCycles[b];
  }
  if (part > 0 && part < MAX_PARTS) {
    const int newInsns = all - dec > worstInsns[part].value, newCycles = cycles[HIGH] > worstCycles[part].value;
    if (newInsns || newCycles) sumFunctions(offsetof(struct Block, atFlip), -1);
    struct Tally frame = {all - dec, {cycles[0], cycles[1], cycles[2]}, 0, 0};
    if (newInsns) {
      worstInsns[part].value = all - dec;
      worstInsns[part].frame = flips;
      worstInsns[part].frameTally = frame;
      keepTop(&worstInsns[part], byInsns);
      if (newCycles) sumFunctions(offsetof(struct Block, atFlip), -1);
    }
    if (newCycles) {
      worstCycles[part].value = cycles[HIGH];
      worstCycles[part].frame = flips;
      worstCycles[part].frameTally = frame;
      keepTop(&worstCycles[part], byCycles);
    }
  }
  markFlipOf(part);
}

/* ---- execution ---- */

static void startFrames(void) {
  frameStart = total;
  frameDecoder = 0;
  for (int b = 0; b < BOUNDS; ++b) {
    frameClock[b] = mainCpu.t[b].clock;
    frameCoClock[b] = coCpu.t[b].clock;
  }
  markFlipOf(-1);
}

/* Hooks on the entries of the functions named in the arguments, before the block is timed. */
static void enterBlock(const struct Block* b) {
  const uint64_t pc = b->vaddr;
  if (pc == decoderAddr && !inDecoder) {
    inDecoder = 1;
    decoderStart = total;
    cpu = &coCpu;
  } else if (inDecoder && inRange(&agents, pc)) {
    inDecoder = 0;
    frameDecoder += total - decoderStart;
    cpu = &mainCpu;
  }
  if (watching != WATCH_NONE && !inRange(watching == WATCH_WINDOW ? &memsetCode : &copyCode, pc)) {
    if (watching == WATCH_WINDOW && windowsSeen == 0) displayWindow = watched;
    if (watching == WATCH_WINDOW && windowsSeen == 1) coprocessorWindow = watched;
    if (watching == WATCH_WINDOW) ++windowsSeen;
    if (watching == WATCH_FRAME) offscreen.lo = watched.lo, offscreen.hi = watched.lo + PAGE_BYTES;
    watching = WATCH_NONE;
  }
  if (running && pc == memsetCode.lo && inRange(&boardCode, running->vaddr) && windowsSeen < 2) {
    watching = WATCH_WINDOW;
    watched.lo = ~0ull, watched.hi = 0;
  }
  if (running && pc == copyCode.lo && inRange(&presentCode, running->vaddr) && offscreen.hi == 0) {
    watching = WATCH_FRAME;
    watched.lo = ~0ull, watched.hi = 0;
  }
}

/* Hooks that count frames, after the block is timed. */
static void leaveBlock(const struct Block* b) {
  const uint64_t pc = b->vaddr;
  if (pc == startCode.lo && !started) {
    started = 1;
    startFrames();
  } else if (pc == loopAddr && !inLoop) {
    startupMain += total - frameStart - frameDecoder;
    startupDecoder += frameDecoder;
    inLoop = 1;
    firstLoopFrame = flips + 1;
    sumFunctions(offsetof(struct Block, atFlip), -1);
    keepTop(&startupTop, byInsns);
    startFrames();
    for (int i = 0; i < blockCount; ++i) BLOCK(i)->atLoop = BLOCK(i)->now;
    for (int bound = 0; bound < BOUNDS; ++bound) loopCoClock[bound] = coCpu.t[bound].clock;
  } else if (pc == flipAddr) {
    closeFrame();
  } else if (inLoop && inRange(&startCode, pc)) {
    inShutdown = 1;
  }
}

static void onBlock(unsigned int vcpu, void* data) {
  (void)vcpu;
  struct Block* b = data;
  ++serial;
  struct Processor* before = cpu;
  const int mainBefore = !inDecoder;
  unsigned between = 0; /* a taken branch's refill, or the interlocks of a block that falls through */
  if (running && b->vaddr != running->last + 4) {
    between = (unsigned)running->endsWritingPc;
  } else if (running && tailLoads) {
    const struct ArmTiming t[4] = {running->edge[0], running->edge[1], b->edge[2], b->edge[3]};
    for (int i = 0; i < 2; ++i)
      if (tailLoads & (2u >> i)) between += armInterlock(t, i, 4) - armInterlock(t, i, 2);
  }
  tailLoads = 0;
  for (int k = 0; k < BOUNDS; ++k) before->t[k].clock += between;
  if (running && mainBefore)
    for (int k = 0; k < BOUNDS; ++k) running->now.cycles[k] += between;
  enterBlock(b);
  running = b;
  total += b->insns;
  uint64_t stall[BOUNDS];
  processorFetch(cpu, b->vaddr, b->last + 3, stall);
  for (int k = 0; k < BOUNDS; ++k) {
    blockStart[k] = cpu->t[k].clock;
    blockStall[k] = 0;
    cpu->t[k].clock += b->cycles;
  }
  if (!inDecoder) {
    b->now.insns += b->insns;
    for (int k = 0; k < BOUNDS; ++k) b->now.cycles[k] += b->cycles + stall[k];
  }
  leaveBlock(b);
}

static enum Access accessOf(uint64_t a) {
  if (inDecoder)
    return inRange(&coprocessorWindow, a) && a >= coprocessorWindow.lo + COPROCESSOR_CACHED ? UNCACHED_UNBUFFERED
                                                                                            : CACHED;
  return inRange(&displayWindow, a) || inRange(&coprocessorWindow, a) ? UNCACHED_BUFFERED : CACHED;
}

static void onMemory(unsigned int vcpu, qemu_plugin_meminfo_t info, uint64_t vaddr, void* data) {
  (void)vcpu;
  const struct MemoryInsn* m = data;
  const int store = qemu_plugin_mem_is_store(info);
  if (watching != WATCH_NONE && store == (watching == WATCH_WINDOW) && !m->viaStack) {
    if (vaddr < watched.lo) watched.lo = vaddr;
    if (vaddr + (1u << qemu_plugin_mem_size_shift(info)) > watched.hi)
      watched.hi = vaddr + (1u << qemu_plugin_mem_size_shift(info));
  }
  const uint64_t run = (serial << 10) | m->index; /* this execution of this instruction */
  if (m->index + 2u >= m->block->insns) tailLoads |= 1u << (m->block->insns - 1 - m->index);
  const unsigned before = run == lastRun, after = run == lastRun ? 0 : m->interlock;
  lastRun = run;
  uint64_t now[BOUNDS], stall[BOUNDS];
  for (int k = 0; k < BOUNDS; ++k) {
    cpu->t[k].clock += before;
    blockStall[k] += before;
    now[k] = blockStart[k] + m->offset + blockStall[k];
  }
  const int miss = processorData(cpu, (uint32_t)vaddr, store, accessOf(vaddr), now, run, stall);
  for (int k = 0; k < BOUNDS; ++k) {
    cpu->t[k].clock += after;
    blockStall[k] += stall[k] + after;
  }
  if (inDecoder) return;
  struct Block* b = m->block;
  for (int k = 0; k < BOUNDS; ++k) b->now.cycles[k] += before + stall[k] + after;
  b->now.misses += (uint64_t)miss;
  if (store && (inRange(&offscreen, vaddr) || inRange(&displayWindow, vaddr)))
    b->now.pixelBytes += 1u << qemu_plugin_mem_size_shift(info);
}

static void onTranslate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  struct Block* b = newBlock();
  const size_t n = qemu_plugin_tb_n_insns(tb);
  b->vaddr = (uint32_t)qemu_plugin_tb_vaddr(tb);
  b->insns = (uint32_t)n;
  b->function = functionOf(qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0)));
  struct ArmTiming* t = calloc(n, sizeof *t);
  uint32_t* words = calloc(n, sizeof *words);
  int memoryInsns = 0;
  for (size_t i = 0; i < n; ++i) {
    struct qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
    words[i] = 0xE1A00000; /* a Thumb instruction: timed as a one-cycle MOV */
    if (qemu_plugin_insn_size(insn) == 4) memcpy(&words[i], qemu_plugin_insn_data(insn), 4);
    t[i] = armTiming(words[i]);
    memoryInsns += t[i].memory;
    b->last = (uint32_t)qemu_plugin_insn_vaddr(insn);
  }
  b->memory = calloc((size_t)(memoryInsns ? memoryInsns : 1), sizeof *b->memory);
  uint32_t cycles = 0;
  int m = 0;
  for (size_t i = 0; i < n; ++i) {
    if (t[i].memory) {
      struct MemoryInsn* r = &b->memory[m++];
      r->block = b;
      r->index = (uint16_t)i;
      r->offset = (uint16_t)cycles;
      r->interlock = (uint16_t)(armInterlock(t, (int)i, (int)n) + t[i].cycles - (t[i].accesses ? t[i].accesses : 1));
      r->viaStack = ((words[i] >> 16) & 15) == 13;
      qemu_plugin_register_vcpu_mem_cb(qemu_plugin_tb_get_insn(tb, i), onMemory, QEMU_PLUGIN_CB_NO_REGS,
                                       QEMU_PLUGIN_MEM_RW, r);
      cycles += 1;
    } else {
      cycles += t[i].cycles + armInterlock(t, (int)i, (int)n);
    }
  }
  b->cycles = cycles;
  b->endsWritingPc = n > 0 ? t[n - 1].writesPc : 0;
  const struct ArmTiming nop = armTiming(0xE1A00000);
  for (int k = 0; k < 2; ++k) {
    b->edge[k] = (size_t)k + n < 2 ? nop : t[n - 2 + (size_t)k];
    b->edge[2 + k] = (size_t)k < n ? t[k] : nop;
  }
  free(t);
  free(words);
  qemu_plugin_register_vcpu_tb_exec_cb(tb, onBlock, QEMU_PLUGIN_CB_NO_REGS, b);
}

static void report(qemu_plugin_id_t id, void* data) {
  (void)id;
  (void)data;
  writeReport(reportPath, framesPath);
}

/* ---- arguments ---- */

static int readParts(const char* path) {
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  long capacity = 16384;
  framePart = calloc((size_t)capacity, sizeof *framePart);
  long frame, part;
  unsigned long position;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    if (sscanf(line, "%ld %lu %ld", &frame, &position, &part) != 3 || frame < 1) continue;
    if (frame >= capacity) {
      framePart = realloc(framePart, sizeof *framePart * (size_t)(2 * frame));
      memset(framePart + capacity, 0, sizeof *framePart * (size_t)(2 * frame - capacity));
      capacity = 2 * frame;
    }
    framePart[frame] = (int)part;
    if (frame > traceFrames) traceFrames = frame;
  }
  fclose(f);
  frameOwner = calloc((size_t)traceFrames + 1, sizeof *frameOwner);
  frameMain = calloc((size_t)traceFrames + 1, sizeof *frameMain);
  frameDec = calloc((size_t)traceFrames + 1, sizeof *frameDec);
  for (int b = 0; b < BOUNDS; ++b) {
    frameCycles[b] = calloc((size_t)traceFrames + 1, sizeof *frameCycles[b]);
    frameCoCycles[b] = calloc((size_t)traceFrames + 1, sizeof *frameCoCycles[b]);
  }
  return traceFrames > 0;
}

static int readSkip(const char* path) {
  FILE* f = fopen(path, "r");
  if (!f) return 0;
  char line[512];
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\r\n")] = 0;
    if (!line[0]) continue;
    skipNames = realloc(skipNames, sizeof *skipNames * (size_t)(skipCount + 1));
    skipNames[skipCount++] = strdup(line);
  }
  fclose(f);
  return 1;
}

static struct Range rangeOf(const char* v) {
  char* end;
  struct Range r;
  r.lo = strtoull(v, &end, 16);
  r.hi = *end == '-' ? strtoull(end + 1, NULL, 16) : r.lo;
  return r;
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const struct qemu_info_t* info, int argc, char** argv) {
  (void)info;
  int haveParts = 0;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = strchr(a, '=');
    if (!v) return -1;
    ++v;
    if (strncmp(a, "start=", 6) == 0) startCode = rangeOf(v);
    else if (strncmp(a, "flip=", 5) == 0) flipAddr = strtoull(v, NULL, 16);
    else if (strncmp(a, "loop=", 5) == 0) loopAddr = strtoull(v, NULL, 16);
    else if (strncmp(a, "decoder=", 8) == 0) decoderAddr = strtoull(v, NULL, 16);
    else if (strncmp(a, "agents=", 7) == 0) agents = rangeOf(v);
    else if (strncmp(a, "board=", 6) == 0) boardCode = rangeOf(v);
    else if (strncmp(a, "memset=", 7) == 0) memsetCode = rangeOf(v);
    else if (strncmp(a, "present=", 8) == 0) presentCode = rangeOf(v);
    else if (strncmp(a, "copy=", 5) == 0) copyCode = rangeOf(v);
    else if (strncmp(a, "parts=", 6) == 0) haveParts = readParts(v);
    else if (strncmp(a, "skip=", 5) == 0) {
      if (!readSkip(v)) return -1;
    } else if (strncmp(a, "report=", 7) == 0) reportPath = strdup(v);
    else if (strncmp(a, "frames=", 7) == 0) framesPath = strdup(v);
    else return -1;
  }
  if (!startCode.lo || !flipAddr || !loopAddr || !haveParts) {
    fputs("framecount: needs start=, flip=, loop= and parts= (see the comment at the top of framecount.c)\n", stderr);
    return -1;
  }
  const struct CacheGeometry arm920 = {5, 8, 64}, arm940 = {4, 4, 64};
  processorInit(&mainCpu, arm920, 1);
  processorInit(&coCpu, arm940, 0);
  qemu_plugin_register_vcpu_tb_trans_cb(id, onTranslate);
  qemu_plugin_register_atexit_cb(id, report, NULL);
  return 0;
}
