/* A QEMU TCG plugin that counts the guest instructions of each displayed frame of the headless
 * twin and prints the console benchmark's table.
 *
 *   qemu-arm -cpu ti925t -plugin framecount.so,ARG=VALUE,... afterglow-headless --headless
 *
 * Arguments (addresses in hex, from the ELF's symbol table):
 *   start=A        the show's entry: what runs before it (the board's own set-up) is not counted
 *   flip=A         a function entered once per page flip; a frame is the work between two flips
 *   loop=A         the frame loop's entry: everything before it is start-up
 *   decoder=A      the decoder side's step function: from its entry ...
 *   agents=A-B     ... until the next instruction in this range (the loop that calls the step), the
 *                  work is the decoder's (the co-processor's on the console), counted apart
 *   parts=FILE     a trace of the same show (`frame position part cue hash` lines): each frame's part
 *   skip=FILE      optional: names of the decoder's own functions, left out of the top-functions lists
 *   report=FILE    where the table goes (default: standard error)
 *
 * Debian ships no qemu-plugin.h, so the few declarations of QEMU 7.2's plugin API (version 1) that
 * this uses are written out below.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- QEMU 7.2 plugin API, version 1 (the subset used here) ---- */
typedef uint64_t qemu_plugin_id_t;
struct qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void* userdata);
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void* userdata);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb* tb, enum qemu_plugin_op op, void* ptr,
                                              uint64_t imm);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb* tb);
struct qemu_plugin_insn* qemu_plugin_tb_get_insn(const struct qemu_plugin_tb* tb, size_t idx);
const char* qemu_plugin_insn_symbol(const struct qemu_plugin_insn* insn);
#define QEMU_PLUGIN_EXPORT __attribute__((visibility("default")))
QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;
QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const struct qemu_info_t* info, int argc,
                                           char** argv);

/* ---- goals, in ARM instructions ---- */
#define GOAL_FRAME 2500000.0   /* every frame of every part */
#define GOAL_MEDIAN 1500000.0  /* the median of every part */
#define GOAL_STARTUP 100e6     /* start-up to part 1 */
#define MAX_PARTS 16
#define TOP_FUNCTIONS 6

/* One translated block: its instruction count, executions and function. The counter is bumped by
 * inline code; blocks live in fixed chunks so that the counters never move. */
struct Block {
  uint64_t runs, runsAtFlip;
  uint32_t insns;
  int function;
};
#define CHUNK 4096
static struct Block** chunks;
static int chunkCount, blockCount;

/* Functions, by the symbol name QEMU hands out (one string per symbol, so the pointer is the key). */
struct Function {
  const char* name;
  int skip; /* one of the decoder's own */
  uint64_t frameInsns;
};
static struct Function* functions;
static int functionCount, functionCapacity;
#define NAME_SLOTS 65536
static int nameSlot[NAME_SLOTS]; /* function index + 1, 0 = free */

static uint64_t startAddr, flipAddr, loopAddr, decoderAddr, agentsLo, agentsHi;
static char** skipNames;
static int skipCount;
static const char* reportPath;

/* The running totals. */
static uint64_t total;            /* every instruction so far */
static uint64_t frameStart;       /* total at the last flip (or at the loop's start) */
static uint64_t decoderStart;     /* total when the decoder's step was entered */
static uint64_t frameDecoder;     /* decoder instructions in the frame so far */
static int started, inDecoder, inLoop;
static uint64_t startupMain, startupDecoder;
static long flips;

/* Per frame, from the trace and the run. */
static int* framePart; /* index = frame number */
static long traceFrames;
static uint64_t* frameMain;
static uint64_t* frameDec;

struct Worst {
  long frame;
  uint64_t main;
  const char* names[TOP_FUNCTIONS];
  uint64_t insns[TOP_FUNCTIONS];
};
static struct Worst worst[MAX_PARTS];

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
      f->name = name;
      f->skip = 0;
      f->frameInsns = 0;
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
  struct Block* b = &chunks[blockCount / CHUNK][blockCount % CHUNK];
  ++blockCount;
  return b;
}

/* The top functions of the frame that just ended, into w (only called for a new worst frame). */
static void recordTop(struct Worst* w) {
  for (int f = 0; f < functionCount; ++f) functions[f].frameInsns = 0;
  for (int i = 0; i < blockCount; ++i) {
    struct Block* b = &chunks[i / CHUNK][i % CHUNK];
    functions[b->function].frameInsns += (b->runs - b->runsAtFlip) * b->insns;
  }
  for (int k = 0; k < TOP_FUNCTIONS; ++k) {
    int best = -1;
    for (int f = 0; f < functionCount; ++f) {
      if (functions[f].skip || functions[f].frameInsns == 0) continue;
      if (best < 0 || functions[f].frameInsns > functions[best].frameInsns) best = f;
    }
    w->names[k] = best < 0 ? NULL : functions[best].name;
    w->insns[k] = best < 0 ? 0 : functions[best].frameInsns;
    if (best >= 0) functions[best].frameInsns = 0;
  }
}

static void markFlip(void) {
  for (int i = 0; i < blockCount; ++i) {
    struct Block* b = &chunks[i / CHUNK][i % CHUNK];
    b->runsAtFlip = b->runs;
  }
}

static void closeFrame(void) {
  ++flips;
  const uint64_t all = total - frameStart, dec = frameDecoder;
  frameStart = total;
  frameDecoder = 0;
  if (!inLoop) {
    startupMain += all - dec;
    startupDecoder += dec;
    return;
  }
  if (flips > traceFrames) return; /* the blank pages of the shutdown */
  frameMain[flips] = all - dec;
  frameDec[flips] = dec;
  const int part = framePart[flips];
  if (part >= 0 && part < MAX_PARTS && all - dec > worst[part].main) {
    worst[part].main = all - dec;
    worst[part].frame = flips;
    recordTop(&worst[part]);
  }
  markFlip();
}

static void onFlip(unsigned int vcpu, void* data) {
  (void)vcpu;
  struct Block* b = data;
  ++b->runs;
  total += b->insns;
  closeFrame();
}

static void onStart(unsigned int vcpu, void* data) {
  (void)vcpu;
  struct Block* b = data;
  if (!started) {
    started = 1;
    frameStart = total;
    frameDecoder = 0;
  }
  ++b->runs;
  total += b->insns;
}

static void onLoop(unsigned int vcpu, void* data) {
  (void)vcpu;
  struct Block* b = data;
  if (!inLoop) {
    startupMain += total - frameStart - frameDecoder;
    startupDecoder += frameDecoder;
    frameStart = total;
    frameDecoder = 0;
    inLoop = 1;
    markFlip();
  }
  ++b->runs;
  total += b->insns;
}

static void onDecoderEntry(unsigned int vcpu, void* data) {
  (void)vcpu;
  struct Block* b = data;
  if (!inDecoder) {
    inDecoder = 1;
    decoderStart = total;
  }
  ++b->runs;
  total += b->insns;
}

static void onAgents(unsigned int vcpu, void* data) {
  (void)vcpu;
  struct Block* b = data;
  if (inDecoder) {
    inDecoder = 0;
    frameDecoder += total - decoderStart;
  }
  ++b->runs;
  total += b->insns;
}

static void onTranslate(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  const uint64_t pc = qemu_plugin_tb_vaddr(tb);
  struct Block* b = newBlock();
  b->insns = (uint32_t)qemu_plugin_tb_n_insns(tb);
  b->function = functionOf(qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0)));
  qemu_plugin_vcpu_udata_cb_t special = NULL;
  if (pc == startAddr) special = onStart;
  else if (pc == flipAddr) special = onFlip;
  else if (pc == loopAddr) special = onLoop;
  else if (pc == decoderAddr) special = onDecoderEntry;
  else if (pc >= agentsLo && pc < agentsHi) special = onAgents;
  if (special) {
    qemu_plugin_register_vcpu_tb_exec_cb(tb, special, QEMU_PLUGIN_CB_NO_REGS, b);
  } else {
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &total, b->insns);
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &b->runs, 1);
  }
}

/* ---- the report ---- */

static int compareU64(const void* a, const void* b) {
  const uint64_t x = *(const uint64_t*)a, y = *(const uint64_t*)b;
  return x < y ? -1 : x > y;
}

static double millions(uint64_t n) { return (double)n / 1e6; }

/* Median and 95th percentile (nearest rank) of n values, sorted in place. */
static void ranks(uint64_t* v, long n, uint64_t* median, uint64_t* p95) {
  qsort(v, (size_t)n, sizeof *v, compareU64);
  *median = n ? v[(n - 1) / 2] : 0;
  long k = (95 * n + 99) / 100;
  *p95 = n ? v[k > 0 ? k - 1 : 0] : 0;
}

static void report(qemu_plugin_id_t id, void* data) {
  (void)id;
  (void)data;
  FILE* out = reportPath ? fopen(reportPath, "w") : NULL;
  if (!out) out = stderr;
  uint64_t* mv = malloc(sizeof *mv * (size_t)(traceFrames + 1));
  uint64_t* dv = malloc(sizeof *dv * (size_t)(traceFrames + 1));
  fprintf(out, "Console benchmark: millions of ARM instructions per frame on the main processor\n");
  fprintf(out, "(decoder = the music decoder's work, done by the co-processor on the console)\n\n");
  fprintf(out, "part  frames  median     p95   worst (frame)    decoder median   worst\n");
  uint64_t allWorst = 0, allMedian = 0;
  long allWorstFrame = 0;
  int medianOver = 0;
  uint64_t worstMedian = 0;
  int worstMedianPart = 0;
  for (int part = 1; part <= MAX_PARTS; ++part) {
    const int all = part == MAX_PARTS;
    long n = 0;
    uint64_t w = 0, dw = 0;
    long wf = 0;
    for (long f = 1; f <= traceFrames && f <= flips; ++f) {
      if (framePart[f] == 0 || (!all && framePart[f] != part)) continue;
      if (frameMain[f] > w) {
        w = frameMain[f];
        wf = f;
      }
      if (frameDec[f] > dw) dw = frameDec[f];
      mv[n] = frameMain[f];
      dv[n] = frameDec[f];
      ++n;
    }
    if (n == 0) continue;
    uint64_t med, p95, dmed, dp95;
    ranks(mv, n, &med, &p95);
    ranks(dv, n, &dmed, &dp95);
    if (all) {
      fprintf(out, "all ");
      allWorst = w;
      allWorstFrame = wf;
      allMedian = med;
    } else {
      fprintf(out, "%-4d", part);
      if (med > GOAL_MEDIAN) ++medianOver;
      if (med > worstMedian) {
        worstMedian = med;
        worstMedianPart = part;
      }
    }
    fprintf(out, "  %6ld  %6.2f  %6.2f  %6.2f (%5ld)   %6.2f        %6.2f\n", n, millions(med), millions(p95),
            millions(w), wf, millions(dmed), millions(dw));
  }
  fprintf(out, "\nstart-up to part 1: %.1f M (decoder %.1f M apart)\n", millions(startupMain),
          millions(startupDecoder));
  fprintf(out, "\ngoals\n");
  fprintf(out, "  every frame <= %.1f M: worst %.2f M (frame %ld, part %d): %s\n", GOAL_FRAME / 1e6,
          millions(allWorst), allWorstFrame, framePart[allWorstFrame], allWorst <= GOAL_FRAME ? "met" : "NOT MET");
  fprintf(out, "  median <= %.1f M in every part: highest %.2f M (part %d; whole show %.2f M): %s\n",
          GOAL_MEDIAN / 1e6, millions(worstMedian), worstMedianPart, millions(allMedian),
          medianOver == 0 ? "met" : "NOT MET");
  fprintf(out, "  start-up <= %.0f M: %.1f M: %s\n", GOAL_STARTUP / 1e6, millions(startupMain),
          startupMain <= GOAL_STARTUP ? "met" : "NOT MET");
  fprintf(out, "\ntop functions of each part's worst frame (M instructions, decoder's own left out)\n");
  for (int part = 1; part < MAX_PARTS; ++part) {
    if (worst[part].frame == 0) continue;
    fprintf(out, "  part %d, frame %ld, %.2f M:\n", part, worst[part].frame, millions(worst[part].main));
    for (int k = 0; k < TOP_FUNCTIONS && worst[part].names[k]; ++k)
      fprintf(out, "    %6.3f  %s\n", millions(worst[part].insns[k]), worst[part].names[k]);
  }
  if (out != stderr) fclose(out);
  free(mv);
  free(dv);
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
  frameMain = calloc((size_t)traceFrames + 1, sizeof *frameMain);
  frameDec = calloc((size_t)traceFrames + 1, sizeof *frameDec);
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

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const struct qemu_info_t* info, int argc,
                                           char** argv) {
  (void)info;
  int haveParts = 0;
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = strchr(a, '=');
    if (!v) return -1;
    ++v;
    if (strncmp(a, "start=", 6) == 0) startAddr = strtoull(v, NULL, 16);
    else if (strncmp(a, "flip=", 5) == 0) flipAddr = strtoull(v, NULL, 16);
    else if (strncmp(a, "loop=", 5) == 0) loopAddr = strtoull(v, NULL, 16);
    else if (strncmp(a, "decoder=", 8) == 0) decoderAddr = strtoull(v, NULL, 16);
    else if (strncmp(a, "agents=", 7) == 0) {
      char* end;
      agentsLo = strtoull(v, &end, 16);
      agentsHi = *end == '-' ? strtoull(end + 1, NULL, 16) : agentsLo;
    } else if (strncmp(a, "parts=", 6) == 0) haveParts = readParts(v);
    else if (strncmp(a, "skip=", 5) == 0) {
      if (!readSkip(v)) return -1;
    } else if (strncmp(a, "report=", 7) == 0) reportPath = strdup(v);
    else return -1;
  }
  if (!startAddr || !flipAddr || !loopAddr || !haveParts) {
    fputs("framecount: needs start=, flip=, loop= and parts= (see the comment at the top of framecount.c)\n", stderr);
    return -1;
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, onTranslate);
  qemu_plugin_register_atexit_cb(id, report, NULL);
  return 0;
}
