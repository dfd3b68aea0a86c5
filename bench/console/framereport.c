/* The counting plugin's report: the cycle and instruction tables of the console benchmark, from
 * the counts that framecount.c gathered (framecount.h), and the list of frames. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "framecount.h"

/* ---- goals ---- */
#define GOAL_FRAME 2500000.0    /* instructions: every frame of every part */
/* Every goal is a double, so the integer counts are converted when compared. A value equal to its
   goal still meets it, since each test is either <= for met or > for over. */
#define GOAL_MEDIAN 1500000.0   /* instructions: the median of every part */
#define GOAL_STARTUP 100e6      /* instructions: start-up to part 1 */
#define FRAME_CYCLES 4000000.0  /* cycles: one 60 Hz frame at 240 MHz, every frame at the high bound */
#define MEDIAN_CYCLES 3333333.0 /* cycles: one frame at 200 MHz, each part's median at the high bound */
#define MAIN_MHZ 240.0
#define SLOW_MHZ 200.0

#define FRAME_TOP 6    /* printed per worst frame */
#define PART_TOP 4     /* printed per part, on average */
#define PIXEL_LOOPS 10 /* pixel loops printed */

/* Compares instead of subtracting, because a 64-bit difference cut down to int could have the
   wrong sign. The second test yields 1 for greater and 0 for equal. */
static int compareU64(const void* a, const void* b) {
  const uint64_t x = *(const uint64_t*)a, y = *(const uint64_t*)b;
  return x < y ? -1 : x > y;
}

static double millions(uint64_t n) { return (double)n / 1e6; }

/* Median and 95th percentile (nearest rank) of n values, sorted in place. */
static void ranks(uint64_t* v, long n, uint64_t* median, uint64_t* p95) {
  /* Sorting destroys the frame order, so callers that need the frame behind a value must take it
     from the original column. */
  qsort(v, (size_t)n, sizeof *v, compareU64);
  *median = n ? v[(n - 1) / 2] : 0;
  /* Rounds 95 % of n up to a rank counted from 1. For n = 10, k = 1049 / 100 = 10 and the value is
     v[9]; for n = 100, k = 95 and it is v[94]. The median takes the lower middle value, v[4] for n
     = 10. */
  long k = (95 * n + 99) / 100;
  *p95 = n ? v[k > 0 ? k - 1 : 0] : 0;
}

/* The last frame number that both the trace and the counted flips reach. Frames are numbered from
   1, so loops over them run up to and including this value, and it never exceeds traceFrames,
   which sizes the scratch arrays. */
static long loopFrames(void) { return traceFrames < flips ? traceFrames : flips; }

/* The values of one column over the frames of part (0: every part), into v; returns the count. */
static long column(const uint64_t* values, int part, uint64_t* v) {
  /* Packs the matching values without gaps, so v must have room for loopFrames() values and an
     index in v is no longer a frame number. */
  long n = 0;
  for (long f = 1; f <= loopFrames(); ++f)
    if (frameOwner[f] && (part == 0 || frameOwner[f] == part)) v[n++] = values[f];
  return n;
}

/* Uses the same filter as column, so its result is also the number of values column writes for
   that part. cycleReport relies on this and ignores column's own count. */
static long framesOf(int part) {
  long n = 0;
  for (long f = 1; f <= loopFrames(); ++f) n += frameOwner[f] && (part == 0 || frameOwner[f] == part);
  return n;
}

static const char* const boundNames[BOUNDS] = {"low", "high", "unbuffered"};

/* One function's line: M cycles at each bound, instructions, cycles an instruction (high) and,
 * for a loop that stores pixels, cycles (each bound), instructions and line fills a pixel. */
static void functionLine(FILE* out, const struct Tally* t, const char* name, double frames) {
  /* The sums are divided by frames, which must not be zero: callers leave out parts without
     frames, and pass 1.0 when the tally already covers a single frame. */
  fprintf(out, "    %5.2f %5.2f %5.2f  %5.2f M insns  %4.2f c/i", millions(t->cycles[0]) / frames,
          millions(t->cycles[1]) / frames, millions(t->cycles[2]) / frames, millions(t->insns) / frames,
          t->insns ? (double)t->cycles[HIGH] / (double)t->insns : 0.0);
  /* A pixel is two bytes. The pixel columns appear only for functions that store at least one
     pixel per 100 instructions: with 5000 instructions, 50 pixels (100 bytes) are enough. This
     keeps a few stray stores from giving meaningless costs a pixel. */
  const double pixels = (double)t->pixelBytes / 2;
  if (pixels > 0 && pixels * 100 >= (double)t->insns)
    fprintf(out, "  %5.1f %5.1f %5.1f c/px %4.1f i/px %4.2f fills/px", (double)t->cycles[0] / pixels,
            (double)t->cycles[1] / pixels, (double)t->cycles[2] / pixels, (double)t->insns / pixels,
            (double)t->misses / pixels);
  else fprintf(out, "%50s", "");
  fprintf(out, "  %s\n", name);
}

/* The goals of one bound: the worst frame and the highest part median. */
struct CycleGoals {
  /* worst and worstFrame come from the row over all parts, the median fields from the rows of the
     single parts. */
  uint64_t worst, worstMedian;
  long worstFrame;
  int worstMedianPart, mediansOver;
};

/* v is scratch space for one column at a time and must hold loopFrames() values. Its contents on
   entry do not matter, and it is left sorted. */
static void cycleReport(FILE* out, uint64_t* v) {
  fprintf(out, "Console benchmark: cycles a frame on the main processor (a model of the ARM920T; M cycles at\n");
  fprintf(out, "the low and high bound of the memory costs, and at the high bound with the display pages and the\n");
  fprintf(out, "co-processor's window unbuffered; the model is described in docs/console-benchmark.md)\n\n");
  fprintf(out,
          "             median             p95                worst              worst frame    >4.0 M %%     "
          ">3.33 M %%\n");
  fprintf(out,
          "part  frames low   high  unbuf  low   high  unbuf  low   high  unbuf  high   unbuf   low high unbuf "
          "low high unbuf  c/i\n");
  struct CycleGoals goals[BOUNDS];
  /* Parts without frames are skipped below, so the goals must start at zero. If no frame has an
     owner, worstFrame stays 0 and frameOwner is read at index 0. */
  memset(goals, 0, sizeof goals);
  /* The pass with part == MAX_PARTS is the row over all parts, for which p becomes 0, the filter
     value that column and framesOf take for every part. Real parts are therefore 1 to MAX_PARTS -
     1, that is 1 to 15. */
  for (int part = 1; part <= MAX_PARTS; ++part) {
    const int all = part == MAX_PARTS;
    const int p = all ? 0 : part;
    const long n = framesOf(p);
    if (n == 0) continue;
    uint64_t med[BOUNDS], p95[BOUNDS], worst[BOUNDS];
    long over[BOUNDS][2], wf[BOUNDS];
    for (int b = 0; b < BOUNDS; ++b) {
      /* The column is fetched again for each bound, since ranks sorts v and the next bound needs
         other values. */
      column(frameCycles[b], p, v);
      over[b][0] = over[b][1] = 0;
      for (long i = 0; i < n; ++i) {
        /* Counts the frames above each limit; [0] is the 60 Hz frame at 240 MHz and [1] the frame
           at 200 MHz. A frame of 3.5 M cycles counts only in the second. */
        over[b][0] += v[i] > FRAME_CYCLES;
        over[b][1] += v[i] > MEDIAN_CYCLES;
      }
      ranks(v, n, &med[b], &p95[b]);
      /* After ranks has sorted v, the last element is the maximum. n is above zero here, as empty
         parts were skipped. */
      worst[b] = v[n - 1];
      wf[b] = 0;
      /* The sort lost the frame numbers, so the worst value is looked up again in the unsorted
         column. On a tie the last frame wins, whereas the instruction table names the first. */
      for (long f = 1; f <= loopFrames(); ++f)
        if (frameOwner[f] && (p == 0 || frameOwner[f] == p) && frameCycles[b][f] == worst[b]) wf[b] = f;
      struct CycleGoals* g = &goals[b];
      if (all) {
        g->worst = worst[b];
        g->worstFrame = wf[b];
      } else {
        /* The median over the whole show is not counted here: the goal is set for each part on its
           own, and a cheap part must not hide a dear one. */
        g->mediansOver += med[b] > MEDIAN_CYCLES;
        if (med[b] > g->worstMedian) {
          g->worstMedian = med[b];
          g->worstMedianPart = part;
        }
      }
    }
    uint64_t insnMedian, insnP95;
    /* v is free again after the loop over the bounds and now takes the instruction counts. The c/i
       column divides the median cycles at the high bound by this median, each ranked on its own. */
    column(frameMain, p, v);
    ranks(v, n, &insnMedian, &insnP95);
    if (all) fprintf(out, "all ");
    else fprintf(out, "%-4d", part);
    fprintf(out, "  %6ld", n);
    /* Gathers the three arrays so that one loop prints them in the order of the heading: median,
       p95, worst, each at the three bounds. */
    const uint64_t* values[] = {med, p95, worst};
    for (int k = 0; k < 3; ++k)
      fprintf(out, " %5.2f %5.2f %5.2f", millions(values[k][0]), millions(values[k][1]), millions(values[k][2]));
    fprintf(out, "  %5ld %5ld ", wf[HIGH], wf[UNBUFFERED]);
    /* k picks the limit, so the three percentages over 4.0 M come first and those over 3.33 M
       follow. 30 of 1200 frames print as 2 or 3 %, since no decimals are shown. */
    for (int k = 0; k < 2; ++k)
      fprintf(out, "  %3.0f %3.0f %3.0f", 100.0 * (double)over[0][k] / (double)n,
              100.0 * (double)over[1][k] / (double)n, 100.0 * (double)over[2][k] / (double)n);
    fprintf(out, "   %4.2f\n", insnMedian ? (double)med[HIGH] / (double)insnMedian : 0.0);
  }
  /* The worst instruction count is found here again because this report runs before
     instructionReport. The strict comparison keeps the first of equal frames. */
  uint64_t insnWorst = 0;
  long insnWorstFrame = 0;
  for (long f = 1; f <= loopFrames(); ++f)
    if (frameOwner[f] && frameMain[f] > insnWorst) insnWorst = frameMain[f], insnWorstFrame = f;
  fprintf(out,
          "(worst frame: the frame of the worst at that bound; c/i: cycles an instruction of the median\n"
          "frame at the high bound)\n\ngoals\n");
  /* Only the high and the unbuffered bound are judged; the low one appears in the table alone. */
  for (int b = HIGH; b <= UNBUFFERED; ++b) {
    const struct CycleGoals* g = &goals[b];
    fprintf(out, "  every frame <= %.1f M cycles, %s: worst %.2f M (frame %ld, part %d): %s\n", FRAME_CYCLES / 1e6,
            boundNames[b], millions(g->worst), g->worstFrame, frameOwner[g->worstFrame],
            g->worst <= FRAME_CYCLES ? "met" : "NOT MET");
    fprintf(out, "  every part's median <= %.2f M cycles, %s: highest %.2f M (part %d): %s\n", MEDIAN_CYCLES / 1e6,
            boundNames[b], millions(g->worstMedian), g->worstMedianPart, g->mediansOver == 0 ? "met" : "NOT MET");
  }
  fprintf(out, "  every frame <= %.1f M instructions: worst %.2f M (frame %ld, part %d): %s\n", GOAL_FRAME / 1e6,
          millions(insnWorst), insnWorstFrame, frameOwner[insnWorstFrame], insnWorst <= GOAL_FRAME ? "met" : "NOT MET");

  fprintf(out, "\npixel loops over the frame loop (M cycles a frame low, high, unbuffered, M instructions a frame,\n");
  fprintf(out,
          "cycles an instruction high; c/px, i/px, fills/px: cycles, instructions and D-cache line fills a pixel\n"
          "stored)\n");
  /* Fills the sum of each function, which the loop below then uses up. Any later table must have
     the sums made again first. */
  sumFunctionsOfLoop();
  const long frames = framesOf(0);
  for (int k = 0; k < PIXEL_LOOPS && frames > 0; ++k) {
    const int f = takeTop(byPixels);
    if (f < 0) break;
    functionLine(out, &functions[f].sum, functions[f].name, (double)frames);
    /* Clearing the sum takes this function out of the running, so that the next takeTop returns
       the runner-up instead of the same function. */
    memset(&functions[f].sum, 0, sizeof functions[f].sum);
  }
  fprintf(out, "\ntop functions of each part on average in cycles (a frame, high bound; columns as above)\n");
  for (int part = 1; part < MAX_PARTS; ++part) {
    const long n = framesOf(part);
    if (n == 0) continue;
    /* Must be called for each part: the sums still hold what the previous table left, with its top
       functions cleared. */
    sumFunctionsOfPart(part);
    fprintf(out, "  part %d (%ld frames):\n", part, n);
    for (int k = 0; k < PART_TOP; ++k) {
      const int f = takeTop(byCycles);
      if (f < 0) break;
      functionLine(out, &functions[f].sum, functions[f].name, (double)n);
      memset(&functions[f].sum, 0, sizeof functions[f].sum);
    }
  }
  fprintf(out, "\ntop functions of each part's worst frame in cycles (the high bound's; columns as above)\n");
  for (int part = 1; part < MAX_PARTS; ++part) {
    const struct Worst* w = &worstCycles[part];
    /* Frame numbers start at 1, so 0 marks a part with no worst frame recorded. */
    if (w->frame == 0) continue;
    fprintf(out, "  part %d, frame %ld: %.2f / %.2f / %.2f M cycles, %.2f M instructions\n", part, w->frame,
            millions(w->frameTally.cycles[0]), millions(w->frameTally.cycles[1]), millions(w->frameTally.cycles[2]),
            millions(w->frameTally.insns));
    /* The names are filled from the front and a NULL ends the list early. The tallies belong to
       one frame, hence the divisor 1.0. */
    for (int k = 0; k < FRAME_TOP && w->names[k]; ++k) functionLine(out, &w->tops[k], w->names[k], 1.0);
  }

  /* The co-processor: the decoder's work over the frame loop, against real time (its window is
   * unbuffered at every bound, so the third bound is the high one). */
  const double seconds = (double)frames / 60.0;
  uint64_t coCycles[BOUNDS], worstSecond[BOUNDS] = {0}, decInsns = 0;
  /* Frames without an owner are left out, so the instructions cover the same frames as the cycles
     summed below. */
  for (long f = 1; f <= loopFrames(); ++f) decInsns += frameOwner[f] ? frameDec[f] : 0;
  for (int b = 0; b < BOUNDS; ++b) {
    coCycles[b] = 0;
    /* A sliding sum over 60 frames, one second at 60 Hz. In an unbroken run of frames from 1,
       frame 61 is added and frame 1 taken off, leaving 2 to 61. */
    uint64_t window = 0;
    long inWindow = 0;
    for (long f = 1; f <= loopFrames(); ++f) {
      if (!frameOwner[f]) continue;
      coCycles[b] += frameCoCycles[b][f];
      window += frameCoCycles[b][f];
      if (++inWindow > 60) window -= frameCoCycles[b][f - 60];
      /* Only a full window counts, so a loop of fewer than 60 frames leaves the worst second at 0. */
      if (inWindow >= 60 && window > worstSecond[b]) worstSecond[b] = window;
    }
  }
  fprintf(out, "\nco-processor: the music decoder on the ARM940T model (4 KiB I and D caches, 64-way, 4 sets,\n");
  fprintf(out, "16-byte lines; no TLB; the window past its first 2 MiB uncached and unbuffered)\n");
  /* Guards the divisions by seconds below when no frame has an owner. */
  if (seconds > 0) {
    fprintf(out,
            "  frame loop: %.1f s of music, %.1f M instructions, %.1f / %.1f M cycles (low / high), %.2f / %.2f c/i\n",
            seconds, millions(decInsns), millions(coCycles[0]), millions(coCycles[1]),
            decInsns ? (double)coCycles[0] / (double)decInsns : 0.0,
            decInsns ? (double)coCycles[1] / (double)decInsns : 0.0);
    for (int b = 0; b <= HIGH; ++b) {
      const double perSecond = (double)coCycles[b] / seconds;
      fprintf(out, "  %s bound: %.2f M cycles a second of music on average, %.2f M in the worst second:\n",
              b ? "high" : "low ", perSecond / 1e6, millions(worstSecond[b]));
      /* The share in percent is cycles / (MHz * 1e6) * 100, which shortens to cycles / (MHz *
         1e4). 24 M cycles a second at 240 MHz give 24e6 / 2.4e6 = 10 %. */
      fprintf(out, "    %4.1f %% / %4.1f %% of a %.0f MHz clock, %4.1f %% / %4.1f %% of %.0f MHz (average / worst)\n",
              perSecond / (MAIN_MHZ * 1e4), (double)worstSecond[b] / (MAIN_MHZ * 1e4), MAIN_MHZ,
              perSecond / (SLOW_MHZ * 1e4), (double)worstSecond[b] / (SLOW_MHZ * 1e4), SLOW_MHZ);
    }
  }
  /* An upper end of 0 means that the range was never set. */
  if (!displayWindow.hi || !coprocessorWindow.hi || !offscreen.hi)
    fprintf(out,
            "\nmemory: NOT FOUND: the board's windows or the off-screen frame were not seen (see board=,\n"
            "memset=, present= and copy=); their accesses were taken as cached\n");
  fprintf(out,
          "\nmemory: display window %#llx-%#llx, co-processor window %#llx-%#llx, off-screen frame %#llx-%#llx\n\n\n",
          (unsigned long long)displayWindow.lo, (unsigned long long)displayWindow.hi,
          (unsigned long long)coprocessorWindow.lo, (unsigned long long)coprocessorWindow.hi,
          (unsigned long long)offscreen.lo, (unsigned long long)offscreen.hi);
}

/* mv and dv are scratch for the main processor's and the decoder's counts, each with room for
   loopFrames() values. */
static void instructionReport(FILE* out, uint64_t* mv, uint64_t* dv) {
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
    const int p = all ? 0 : part;
    long n = 0;
    uint64_t w = 0, dw = 0;
    long wf = 0;
    for (long f = 1; f <= loopFrames(); ++f) {
      if (!frameOwner[f] || (p && frameOwner[f] != p)) continue;
      /* The worst values are taken while the frame number is still at hand, before ranks sorts the
         arrays. With equal counts the first frame stays. */
      if (frameMain[f] > w) w = frameMain[f], wf = f;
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
      /* Only single parts reach this branch, so the median of the whole show is printed but does
         not decide the goal. */
      if (med > GOAL_MEDIAN) ++medianOver;
      if (med > worstMedian) worstMedian = med, worstMedianPart = part;
    }
    fprintf(out, "  %6ld  %6.2f  %6.2f  %6.2f (%5ld)   %6.2f        %6.2f\n", n, millions(med), millions(p95),
            millions(w), wf, millions(dmed), millions(dw));
  }
  fprintf(out, "\nstart-up to part 1: %.1f M (decoder %.1f M apart)\n", millions(startupMain),
          millions(startupDecoder));
  fprintf(out, "\ngoals\n");
  fprintf(out, "  every frame <= %.1f M: worst %.2f M (frame %ld, part %d): %s\n", GOAL_FRAME / 1e6, millions(allWorst),
          allWorstFrame, frameOwner[allWorstFrame], allWorst <= GOAL_FRAME ? "met" : "NOT MET");
  fprintf(out, "  median <= %.1f M in every part: highest %.2f M (part %d; whole show %.2f M): %s\n", GOAL_MEDIAN / 1e6,
          millions(worstMedian), worstMedianPart, millions(allMedian), medianOver == 0 ? "met" : "NOT MET");
  fprintf(out, "  start-up <= %.0f M: %.1f M: %s\n", GOAL_STARTUP / 1e6, millions(startupMain),
          startupMain <= GOAL_STARTUP ? "met" : "NOT MET");
  fprintf(out, "\ntop functions of the start-up (M instructions, decoder's own left out)\n");
  for (int k = 0; k < TOP_FUNCTIONS && startupTop.names[k]; ++k)
    fprintf(out, "    %6.3f  %s\n", millions(startupTop.tops[k].insns), startupTop.names[k]);
  const long frames = framesOf(0);
  fprintf(out, "\ntop functions over the whole show (M instructions a frame on average, decoder's own left out)\n");
  /* The sums have to be made again, because the tables of cycleReport cleared the functions they
     printed. */
  sumFunctionsOfLoop();
  for (int k = 0; k < TOP_FUNCTIONS && frames > 0; ++k) {
    const int f = takeTop(byInsns);
    if (f < 0) break;
    fprintf(out, "    %6.3f  %s\n", millions(functions[f].sum.insns) / (double)frames, functions[f].name);
    memset(&functions[f].sum, 0, sizeof functions[f].sum);
  }
  fprintf(out, "\ntop functions of each part on average (M instructions a frame, decoder's own left out)\n");
  for (int part = 1; part < MAX_PARTS; ++part) {
    const long n = framesOf(part);
    if (n == 0) continue;
    sumFunctionsOfPart(part);
    fprintf(out, "  part %d (%ld frames):\n", part, n);
    for (int k = 0; k < PART_TOP; ++k) {
      const int f = takeTop(byInsns);
      if (f < 0) break;
      fprintf(out, "    %6.3f  %s\n", millions(functions[f].sum.insns) / (double)n, functions[f].name);
      memset(&functions[f].sum, 0, sizeof functions[f].sum);
    }
  }
  fprintf(out, "\ntop functions of each part's worst frame (M instructions, decoder's own left out)\n");
  for (int part = 1; part < MAX_PARTS; ++part) {
    const struct Worst* w = &worstInsns[part];
    /* As in the cycle tables, frame 0 means that nothing was recorded for this part. */
    if (w->frame == 0) continue;
    fprintf(out, "  part %d, frame %ld, %.2f M:\n", part, w->frame, millions(w->value));
    for (int k = 0; k < FRAME_TOP && w->names[k]; ++k)
      fprintf(out, "    %6.3f  %s\n", millions(w->tops[k].insns), w->names[k]);
  }
}

void writeReport(const char* reportPath, const char* framesPath) {
  FILE* out = reportPath ? fopen(reportPath, "w") : NULL;
  /* A report file that cannot be opened falls back to standard error, just like a NULL path. */
  if (!out) out = stderr;
  /* loopFrames() is at most traceFrames, so this holds any column; the extra element keeps the
     size above zero for an empty trace. */
  uint64_t* mv = malloc(sizeof *mv * (size_t)(traceFrames + 1));
  uint64_t* dv = malloc(sizeof *dv * (size_t)(traceFrames + 1));
  /* The cycle report only borrows mv as scratch; instructionReport fills both arrays afresh, so
     nothing passes between the two through them. */
  cycleReport(out, mv);
  instructionReport(out, mv, dv);
  if (out != stderr) fclose(out);
  /* Without a path, or if the file cannot be opened, list is NULL and the loop ends at once. Each
     line holds frame, part, main instructions, main cycles at the three bounds, decoder
     instructions and co-processor cycles at the low and high bound. */
  FILE* list = framesPath ? fopen(framesPath, "w") : NULL;
  for (long f = 1; list && f <= loopFrames(); ++f)
    if (frameOwner[f])
      fprintf(list, "%ld %d %llu %llu %llu %llu %llu %llu %llu\n", f, frameOwner[f], (unsigned long long)frameMain[f],
              (unsigned long long)frameCycles[0][f], (unsigned long long)frameCycles[1][f],
              (unsigned long long)frameCycles[2][f], (unsigned long long)frameDec[f],
              (unsigned long long)frameCoCycles[0][f], (unsigned long long)frameCoCycles[1][f]);
  if (list) fclose(list);
  free(mv);
  free(dv);
}
