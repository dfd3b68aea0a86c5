/* The counting plugin in two halves: framecount.c counts (the plugin's hooks, the blocks, the
 * frames and their cycles) and framereport.c prints the tables at the end. What the report reads
 * of the counts is declared here. */
#pragma once

#include <stdint.h>

#include "memmodel.h"

#define MAX_PARTS 16
#define TOP_FUNCTIONS 12 /* kept per worst frame and for the start-up */

/* What a block (or a function, or a part) has done: instructions, cycles at each bound, the
 * bytes it stored into the off-screen frame or a display page, and its D-cache line fills. */
struct Tally {
  uint64_t insns, cycles[BOUNDS], pixelBytes, misses;
};

struct Range {
  uint64_t lo, hi; /* [lo, hi) */
};

/* Functions, by the symbol name QEMU hands out (one string per symbol, so the pointer is the key). */
struct Function {
  const char* name;
  int skip; /* one of the decoder's own */
  struct Tally sum;
};

/* A part's worst frame (by instructions or by cycles at the high bound) and its top functions. */
struct Worst {
  long frame;
  uint64_t value;
  struct Tally frameTally;
  const char* names[TOP_FUNCTIONS];
  struct Tally tops[TOP_FUNCTIONS];
};

/* Per frame of the trace (index = frame number). */
extern long traceFrames, flips;
extern int* frameOwner; /* the part that drew the frame (0: not a frame of the loop) */
extern uint64_t* frameMain;
extern uint64_t* frameDec;
extern uint64_t* frameCycles[BOUNDS];
extern uint64_t* frameCoCycles[BOUNDS];

extern struct Worst worstInsns[MAX_PARTS], worstCycles[MAX_PARTS];
extern struct Worst startupTop; /* the start-up's top functions */
extern uint64_t startupMain, startupDecoder;

/* What the board's memory is, learnt while the program ran. */
extern struct Range displayWindow, coprocessorWindow, offscreen;

/* Each function's sum over the frame loop, or over the frames of one part. */
extern struct Function* functions;
void sumFunctionsOfLoop(void);
void sumFunctionsOfPart(int part);

uint64_t byInsns(const struct Tally* t);
uint64_t byCycles(const struct Tally* t); /* at the high bound */
uint64_t byPixels(const struct Tally* t);
/* The function with the largest key of its sum, or -1: the caller clears that sum to take the next. */
int takeTop(uint64_t (*key)(const struct Tally*));

/* Writes the tables to reportPath (NULL: standard error), and one line a frame to framesPath. */
void writeReport(const char* reportPath, const char* framesPath);
