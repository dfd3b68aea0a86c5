// The console build's hand-written ARM routines against their portable twins, on inputs the show
// never gives as well as on its own kind: every pixel of the page must be the same. Built only by
// the console build (build-console/afterglow-armcheck) and run under qemu-arm -cpu ti925t by
// scripts/console-twin.sh.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/page.h"
#include "base/pageutil.h"
#include "base/tables.h"
#include "engine3d/facelist.h"
#include "engine3d/projection.h"
#include "fx2d/bandrows.h"
#include "fx2d/brighten.h"
#include "fx2d/indexpixels.h"
#include "platform/gp2x/heap.h"
#include "raster/aaedges.h"
#include "raster/aaruns.h"
#include "raster/flatrows.h"
#include "raster/texfill.h"
#include "raster/texrows.h"
#include "raster/tunnelfill.h"

CONSOLE_HEAP_ARENA(64 << 10);

namespace {

uint32_t state = 0x2545F491u;
uint32_t nextWord() {  // xorshift32
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

Page pages[2];
uint8_t indices[256 * 256];
uint16_t shades[64 * 256];
uint16_t texels[256 * 256];
uint16_t keyedTexels[256 * 256];  // about a third of them 0, which the keyed rows do not store
RayHit grid[RAY_ROWS * RAY_COLUMNS];

// The pixel at which the ARM's picture first differs from the reference's, as "(x, y) is a, not b".
void printPixel(long at, const uint16_t* arm, const uint16_t* reference) {
  std::printf("pixel (%ld, %ld) is %04x, not %04x\n", at % PAGE_WIDTH, at / PAGE_WIDTH, arm[at], reference[at]);
}

// The first pixel where the two pages differ, or -1.
long firstDifference() {
  for (long i = 0; i < PAGE_PIXELS; ++i) {
    if (pages[0].pixels[i] != pages[1].pixels[i]) return i;
  }
  return -1;
}

// Rays of the show's kind (u and v on the texel grid, s within 0..64000, neighbours close) when
// showLike, otherwise any 32-bit values, so that every wrap-around and shift is tried. With
// levelBands, s lies in bands of five ray columns, each within a few tens of one point: the
// middle of a level (a block of one level), a level's edge (blocks across two, or within 14 of
// the edge), or 0 (a least brightness below 14).
void makeGrid(bool showLike, bool levelBands = false) {
  for (int i = 0; i < RAY_ROWS * RAY_COLUMNS; ++i) {
    RayHit& h = grid[i];
    if (showLike) {
      h = {static_cast<int32_t>(nextWord() % 4096) * 256, static_cast<int32_t>(nextWord() % 8192) * 256,
           static_cast<int32_t>(nextWord() % 64001)};
    } else {
      h = {static_cast<int32_t>(nextWord()), static_cast<int32_t>(nextWord()), static_cast<int32_t>(nextWord())};
    }
    if (levelBands) {
      const int32_t band = i % RAY_COLUMNS / 5;
      h.s = 2048 * ((band + 31) * 7 % 32) + (band % 2 == 0 ? 1024 : 0) + static_cast<int32_t>(nextWord() % 90) - 30;
    }
  }
}

bool checkShadedBlocks(int grids) {
  for (int g = 0; g < grids; ++g) {
    makeGrid(g % 2 == 0, g % 8 == 4);
    const int32_t firstRow = static_cast<int32_t>(nextWord() % (TUNNEL_LAST_FIRST_ROW + 1));
    for (Page& p : pages) std::memset(p.pixels, 0x5A, sizeof p.pixels);
    const bool shaded = g % 4 < 2;
    if (shaded) {
      fillShadedBlocks(pages[0].pixels + firstRow * PAGE_WIDTH, grid, indices, shades);
      fillShadedBlocksArm(pages[1].pixels + firstRow * PAGE_WIDTH, grid, indices, shades);
    } else {
      fillTexturedBlocks(pages[0].pixels + firstRow * PAGE_WIDTH, grid, texels);
      fillTexturedBlocksArm(pages[1].pixels + firstRow * PAGE_WIDTH, grid, texels);
    }
    const long at = firstDifference();
    if (at >= 0) {
      std::printf("armcheck: %s tunnel blocks, grid %d (first row %ld): pixel (%ld, %ld) is %04x, not %04x\n",
                  shaded ? "shaded" : "textured", g, static_cast<long>(firstRow), at % PAGE_WIDTH, at / PAGE_WIDTH,
                  pages[1].pixels[at], pages[0].pixels[at]);
      return false;
    }
  }
  return true;
}

// Every pixel value in both halves of a word, in place and from one page to another, for
// amounts from none to beyond every channel's top; and no pixels or one step of eight, which
// leave the pixels past them.
bool checkBrighten() {
  for (int shift : {0, 1})
    for (uint16_t amount : {1, 2, 7, 31, 32, 62, 63, 64, 200, 65535}) {
      // Each value once in the first 65,536 pixels, in the low half of its word for one shift and
      // in the high half for the other.
      for (int i = 0; i < PAGE_PIXELS; ++i) pages[0].pixels[i] = static_cast<uint16_t>(i * 3 + shift);
      const BrightenTables& t = brightenTables(amount);
      std::memcpy(&pages[1], &pages[0], sizeof(Page));
      static Page want;
      brightenPixels(pages[0].pixels, want.pixels, PAGE_PIXELS, t);
      brightenPixelsArm(pages[1].pixels, pages[1].pixels, PAGE_PIXELS, &t);  // in place
      static Page copied;
      std::memset(&copied, 0x5A, sizeof copied);
      brightenPixelsArm(pages[0].pixels, copied.pixels, PAGE_PIXELS - 8, &t);
      for (long i = 0; i < PAGE_PIXELS; ++i) {
        const uint16_t wantCopied = i < PAGE_PIXELS - 8 ? want.pixels[i] : 0x5A5A;
        if (pages[1].pixels[i] != want.pixels[i] || copied.pixels[i] != wantCopied) {
          std::printf("armcheck: brighten by %u, pixel %04x: %04x in place and %04x copied, not %04x\n",
                      static_cast<unsigned>(amount), pages[0].pixels[i], pages[1].pixels[i], copied.pixels[i],
                      wantCopied);
          return false;
        }
      }
    }
  for (int n : {0, 8}) {
    std::memset(&pages[1], 0x5A, sizeof(Page));
    std::memcpy(&pages[0], &pages[1], sizeof(Page));
    brightenPixels(pages[1].pixels, pages[0].pixels, n, brightenTables(9));
    brightenPixelsArm(pages[1].pixels, pages[1].pixels, n, &brightenTables(9));
    const long at = firstDifference();
    if (at >= 0) {
      std::printf("armcheck: brighten %d pixels: pixel %ld is %04x, not %04x\n", n, at, pages[1].pixels[at],
                  pages[0].pixels[at]);
      return false;
    }
  }
  return true;
}

int32_t inRange(int32_t lo, int32_t hi) {
  return lo + static_cast<int32_t>(nextWord() % static_cast<uint32_t>(hi - lo + 1));
}

// Indexed pixels, opaque and ORed over a page of any pixels, through a palette of any 32-bit
// entries, from indices at every offset in a cache line: no pixels, one step of eight, counts of
// steps that are no whole turn of four, the whole page, and runs that end at the page's last
// pixel; the pixels past them are left.
bool checkIndexPixels() {
  using Loop = void (*)(const uint8_t*, uint16_t*, int32_t, const uint32_t*);
  const struct {
    const char* name;
    Loop loop[2];  // portable, ARM
  } loops[] = {{"opaque", {indexPixels, indexPixelsArm}}, {"OR", {indexOrPixels, indexOrPixelsArm}}};
  static uint32_t wide[256];
  static uint8_t image[PAGE_PIXELS + 32];
  for (uint32_t& c : wide) c = nextWord();
  for (uint8_t& v : image) v = static_cast<uint8_t>(nextWord());
  constexpr int32_t COUNTS[] = {0, 8, 16, 24, 32, 40, 56, 64, 72, 320, PAGE_PIXELS - 8, PAGE_PIXELS};
  for (const auto& l : loops)
    for (int32_t n : COUNTS)
      for (int32_t from : {0, 1, 4, 31}) {
        const int32_t at = n < PAGE_PIXELS && from % 2 == 1 ? PAGE_PIXELS - n : 0;  // the run's first pixel
        for (int i = 0; i < PAGE_PIXELS; ++i) pages[0].pixels[i] = static_cast<uint16_t>(nextWord());
        std::memcpy(&pages[1], &pages[0], sizeof(Page));
        for (int k = 0; k < 2; ++k) l.loop[k](image + from, pages[k].pixels + at, n, wide);
        const long diff = firstDifference();
        if (diff >= 0) {
          std::printf("armcheck: %ld %s indexed pixels from offset %ld to pixel %ld: pixel %ld is %04x, not %04x\n",
                      static_cast<long>(n), l.name, static_cast<long>(from), static_cast<long>(at), diff,
                      pages[1].pixels[diff], pages[0].pixels[diff]);
          return false;
        }
      }
  return true;
}

// The frame copy from sources at several places in a cache line: every byte it copies equal,
// none past them changed.
bool checkCopyFrame() {
  static uint8_t source[PAGE_BYTES + 32];
  for (uint8_t& b : source) b = static_cast<uint8_t>(nextWord());
  for (int from : {0, 4, 24, 28}) {
    std::memset(&pages[1], 0x5A, sizeof(Page));
    std::memcpy(&pages[0], &pages[1], sizeof(Page));
    copyFrame(pages[0].pixels, source + from);
    copyFrameArm(pages[1].pixels, source + from);
    const long at = firstDifference();
    if (at >= 0) {
      std::printf("armcheck: frame copy from offset %d: pixel %ld is %04x, not %04x\n", from, at, pages[1].pixels[at],
                  pages[0].pixels[at]);
      return false;
    }
  }
  return true;
}

// Edges for a half of `rows` rows, crossing, starting left of the page or ending at its last
// column, with the right end on the page on every row; short spans (the usual kind) every fourth,
// spans to the last column every eighth.
template <class Rows>
void makeEdges(Rows& s, int32_t rows, int h) {
  for (;;) {
    s.left = inRange(-4000, 82000);
    s.right = inRange(-4000, 82000);
    s.leftStep = inRange(-3000, 3000);
    s.rightStep = inRange(-3000, 3000);
    if (h % 4 == 0) s.right = s.left + inRange(0, 2000);
    if (h % 8 == 1) s.right = 320 * 256 - 1 - inRange(0, 255), s.rightStep = 0;
    const int32_t lastRight = s.right + (rows - 1) * s.rightStep;
    if ((s.right < 320 * 256 && lastRight < 320 * 256)) return;
  }
}

// Halves of every height up to 60 rows of one kind, the first ones at the page's edges: no rows
// (at the top, at the last row), one row (the first, the last), the page's last rows and the
// whole page. fill sets a record's fields besides the edges, second may give the record a
// second half of at most the rows left on the page (after the record's end is set), and the
// portable and ARM loops must leave the same pixels and the same record.
template <class Rows, class Fill, class Second, class Same>
bool checkRows(const char* name, int halves, Fill fill, Second second, void (*portable)(uint16_t*, Rows&),
               void (*arm)(uint16_t*, Rows*), Same same) {
  struct Half {
    int32_t rows, top;
  };
  constexpr Half edges[] = {{0, 0},          {0, PAGE_HEIGHT - 1}, {1, 0}, {1, PAGE_HEIGHT - 1}, {60, PAGE_HEIGHT - 60},
                            {PAGE_HEIGHT, 0}};
  constexpr int EDGES = sizeof edges / sizeof edges[0];
  for (int h = 0; h < halves; ++h) {
    const int32_t rows = h < EDGES ? edges[h].rows : inRange(0, 60);
    const int32_t top = h < EDGES ? edges[h].top : inRange(0, PAGE_HEIGHT - rows);
    Rows s{};
    makeEdges(s, rows, h);
    fill(s);
    Rows a = s;
    for (Page& p : pages) std::memset(p.pixels, 0x5A, sizeof p.pixels);
    s.end = pages[0].pixels + (top + rows) * PAGE_WIDTH;
    a.end = pages[1].pixels + (top + rows) * PAGE_WIDTH;
    second(s, a, rows, PAGE_HEIGHT - top - rows, h);
    portable(pages[0].pixels + top * PAGE_WIDTH, s);
    arm(pages[1].pixels + top * PAGE_WIDTH, &a);
    const long at = firstDifference();
    if (at >= 0 || !same(a, s)) {
      std::printf("armcheck: %s rows, half %d (%ld rows from %ld): ", name, h, static_cast<long>(rows),
                  static_cast<long>(top));
      if (at >= 0) {
        printPixel(at, pages[1].pixels, pages[0].pixels);
      } else {
        std::printf("the record is left otherwise\n");
      }
      return false;
    }
  }
  return true;
}

// Any texture position and steps, for the plain or the keyed rows.
bool checkTexturedRows(int halves, bool keyed) {
  const uint16_t* texture = keyed ? keyedTexels : texels;
  return checkRows<TexturedRows>(
      keyed ? "keyed textured" : "textured", halves,
      [texture](TexturedRows& s) {
        s.u = nextWord();
        s.v = nextWord();
        s.rowDu = nextWord();
        s.rowDv = nextWord();
        s.du8 = nextWord();
        s.dv = nextWord();
        s.texture = texture;
      },
      // Every other half past the edge cases has a second half (of no rows too), whose right edge
      // stays on the page: it starts again there, or goes on from a place on it, leftwards.
      [](TexturedRows& s, TexturedRows& a, int32_t rows, int32_t rowsLeft, int h) {
        if (h < 6 || h % 2 == 0) return;
        const int32_t rows2 = inRange(0, rowsLeft < 40 ? rowsLeft : 40);
        s.leftStep2 = inRange(-3000, 3000);
        s.rightStep2 = inRange(-3000, 0);
        s.rowDu2 = nextWord();
        s.rowDv2 = nextWord();
        s.u2 = nextWord();
        s.v2 = nextWord();
        const int32_t rightThen = s.right + rows * s.rightStep;
        s.restartLeft = h % 4 == 1 && rightThen < 320 * 256;
        s.restart = s.restartLeft ? inRange(-4000, 82000) : inRange(-4000, 320 * 256 - 1);
        TexturedRows copy = s;
        copy.end = a.end;
        a = copy;
        s.end2 = s.end + rows2 * PAGE_WIDTH;
        a.end2 = a.end + rows2 * PAGE_WIDTH;
      },
      keyed ? fillTexturedKeyedRows : fillTexturedRows, keyed ? fillTexturedKeyedRowsArm : fillTexturedRowsArm,
      [](const TexturedRows& a, const TexturedRows& s) {
        return a.left == s.left && a.right == s.right && a.u == s.u && a.v == s.v;
      });
}

// Whole triangles on the page through fillTexturedJobArm against fillTexturedOnPage: the show's
// small ones, larger ones up to the whole page (twice the area past the table's divisors, where
// the ARM set-up leaves the job to the portable one), corners on one row, one column or one line,
// corners sharing a row in every order, any texture position, with and without a transposed copy.
bool checkTexturedJobs(int jobs) {
  buildReciprocalTable();  // the edge steps' table, as the show's start-up builds it
  static uint16_t transposed[256 * 256];
  for (uint16_t& t : transposed) t = static_cast<uint16_t>(nextWord());
  // Jobs whose twice-area d is a divisor where the table's quotient of 2^21 is one too many (the
  // set-up's correction), from corners (0, 0), (dx1, h01), (dx2, 239): up to eight of them.
  struct Corrected {
    int32_t m, h01, dx1;
  } corrected[8];
  int found = 0;
  auto place = [](int32_t m, Corrected& c) {
    for (int32_t h01 = 1; h01 < 239; ++h01)
      for (int32_t dx1 = 0; dx1 < PAGE_WIDTH; ++dx1)
        if ((m + dx1 * 239) % h01 == 0 && (m + dx1 * 239) / h01 < PAGE_WIDTH) {
          c = {m, h01, dx1};
          return true;
        }
    return false;
  };
  for (int32_t m = 2; m < SMALL_DIVISORS && found < 8; ++m) {
    const uint32_t q = static_cast<uint32_t>((uint64_t{1u << 21} * smallDivisorInverse[m]) >> 32);
    if (q * static_cast<uint32_t>(m) > (1u << 21) && place(m, corrected[found])) ++found;
  }
  for (int j = 0; j < jobs + found; ++j) {
    PolyJob job;
    const int32_t reach = j % 4 == 0 ? 320 : j % 4 == 1 ? 60 : 12;
    const int32_t x0 = inRange(0, PAGE_WIDTH - 1), y0 = inRange(0, PAGE_HEIGHT - 1);
    for (JobVertex& c : job.v) {
      c.x = x0 + inRange(-reach, reach);
      c.y = y0 + inRange(-reach, reach);
      c.x = c.x < 0 ? 0 : c.x > PAGE_WIDTH - 1 ? PAGE_WIDTH - 1 : c.x;
      c.y = c.y < 0 ? 0 : c.y > PAGE_HEIGHT - 1 ? PAGE_HEIGHT - 1 : c.y;
      c.z = static_cast<int32_t>(nextWord());
      c.u = j % 3 == 0 ? static_cast<int32_t>(nextWord()) : inRange(-300, 600);
      c.v = j % 3 == 0 ? static_cast<int32_t>(nextWord()) : inRange(-300, 600);
    }
    switch (j % 10) {
      case 1: job.v[1].y = job.v[0].y; break;  // a flat top or bottom
      case 2: job.v[2].y = job.v[1].y; break;
      case 3: job.v[1].y = job.v[2].y = job.v[0].y; break;  // one row
      case 4: job.v[1].x = job.v[2].x = job.v[0].x; break;  // one column
      case 5:
        job.v[2] = job.v[1];
        job.v[2].u += 5;
        break;  // two corners at one place
      case 6:
        job.v[2].x = 2 * job.v[1].x - job.v[0].x;  // on one line (where it fits)
        job.v[2].y = 2 * job.v[1].y - job.v[0].y;
        break;
      default: break;
    }
    if (j % 10 == 6) {
      const JobVertex& c = job.v[2];
      if (c.x < 0 || c.x >= PAGE_WIDTH || c.y < 0 || c.y >= PAGE_HEIGHT) job.v[2] = job.v[1];
    }
    if (j >= jobs) {
      const Corrected& c = corrected[j - jobs];
      job.v[0].x = job.v[0].y = 0;
      job.v[1].x = c.dx1;
      job.v[1].y = c.h01;
      job.v[2].x = (c.m + c.dx1 * 239) / c.h01;
      job.v[2].y = 239;
    }
    const uint16_t* copy = j % 2 == 0 ? transposed : nullptr;
    for (Page& p : pages) std::memset(p.pixels, 0x5A, sizeof p.pixels);
    polyJob = job;
    setTargetPage(&pages[0]);
    setTextureA(texels, copy);
    fillTexturedOnPage();
    const PolyJob kept = polyJob;
    if (!fillTexturedJobArm(job.v, pages[1].pixels, texels, copy)) {
      long drawn = 0;
      for (uint16_t px : pages[1].pixels) drawn += px != 0x5A5A;
      if (drawn != 0) {
        std::printf("armcheck: textured job %d drew where it left the job to the portable set-up\n", j);
        return false;
      }
      setTargetPage(&pages[1]);
      fillTexturedOnPage();
    }
    const long at = firstDifference();
    if (at >= 0 || std::memcmp(&kept, &job, sizeof job) != 0) {
      std::printf("armcheck: textured job %d (%ld,%ld %ld,%ld %ld,%ld): ", j, static_cast<long>(job.v[0].x),
                  static_cast<long>(job.v[0].y), static_cast<long>(job.v[1].x), static_cast<long>(job.v[1].y),
                  static_cast<long>(job.v[2].x), static_cast<long>(job.v[2].y));
      if (at >= 0) {
        printPixel(at, pages[1].pixels, pages[0].pixels);
      } else {
        std::printf("the job is left otherwise\n");
      }
      return false;
    }
  }
  return true;
}

bool checkFlatRows(int halves) {
  return checkRows<FlatRows>(
      "flat", halves, [](FlatRows& s) { s.colour = nextWord(); },  // the high half is not the colour's
      [](FlatRows&, FlatRows&, int32_t, int32_t, int) {}, fillFlatRows, fillFlatRowsArm,
      [](const FlatRows& a, const FlatRows& s) { return a.left == s.left && a.right == s.right; });
}

// Whole flat triangles with their corners on the page: far apart, near, flat tops and bottoms,
// one row, one column, two or three corners at one place, corners on the page's edges.
bool checkFlatTriangles(int triangles) {
  buildReciprocalTable();
  for (int j = 0; j < triangles; ++j) {
    const int32_t reach = j % 4 == 0 ? 320 : j % 4 == 1 ? 60 : 6;
    const int32_t cx = inRange(0, PAGE_WIDTH - 1), cy = inRange(0, PAGE_HEIGHT - 1);
    int32_t c[6];
    for (int k = 0; k < 6; k += 2) {
      c[k] = cx + inRange(-reach, reach);
      c[k + 1] = cy + inRange(-reach, reach);
      c[k] = c[k] < 0 ? 0 : c[k] > PAGE_WIDTH - 1 ? PAGE_WIDTH - 1 : c[k];
      c[k + 1] = c[k + 1] < 0 ? 0 : c[k + 1] > PAGE_HEIGHT - 1 ? PAGE_HEIGHT - 1 : c[k + 1];
    }
    switch (j % 9) {
      case 1: c[3] = c[1]; break;  // a flat top or bottom
      case 2: c[5] = c[3]; break;
      case 3: c[3] = c[5] = c[1]; break;        // one row
      case 4: c[2] = c[4] = c[0]; break;        // one column
      case 5: c[4] = c[2], c[5] = c[3]; break;  // two corners at one place
      case 6: c[2] = c[4] = c[0], c[3] = c[5] = c[1]; break;
      case 7:
        c[0] = 0, c[1] = 0, c[2] = PAGE_WIDTH - 1, c[3] = j % 2 ? 0 : PAGE_HEIGHT - 1, c[4] = j % 3,
        c[5] = PAGE_HEIGHT - 1;
        break;  // the page's corners
      default: break;
    }
    int32_t words[2][6];
    for (auto& w : words) std::memcpy(w, c, sizeof c);
    for (Page& p : pages) std::memset(p.pixels, 0x5A, sizeof p.pixels);
    const uint32_t colour = nextWord();  // the high half is not the colour's
    setTargetPage(&pages[0]);
    setColour(colour);
    int32_t* w = words[0];
    fillFlatOnPage(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
    int32_t* const corners[6] = {&words[1][0], &words[1][1], &words[1][2], &words[1][3], &words[1][4], &words[1][5]};
    fillFlatOnPageArm(corners, pages[1].pixels, colour);
    const long at = firstDifference();
    if (at >= 0 || std::memcmp(words[0], words[1], sizeof words[0]) != 0) {
      std::printf("armcheck: flat triangle %d (%ld,%ld %ld,%ld %ld,%ld): ", j, static_cast<long>(c[0]),
                  static_cast<long>(c[1]), static_cast<long>(c[2]), static_cast<long>(c[3]), static_cast<long>(c[4]),
                  static_cast<long>(c[5]));
      if (at >= 0) {
        printPixel(at, pages[1].pixels, pages[0].pixels);
      } else {
        std::printf("the corners are left otherwise\n");
      }
      return false;
    }
  }
  return true;
}

// Bands of every height up to 30 rows from any column of an image wider than the page, at odd
// and even page columns, with runs of indices 0; the first ones no rows, one row, and the page's
// last rows.
bool checkBandRows(int bands) {
  constexpr int32_t STRIDE = 400;
  static uint8_t image[STRIDE * 40];
  static uint16_t ramp[256];
  // Runs of 1 to 12 indices, half of them all 0 (as in the show's bands), the others with a third
  // of their indices 0.
  for (int i = 0, left = 0, zeros = 0; i < STRIDE * 40; ++i, --left) {
    if (left == 0) left = static_cast<int>(nextWord() % 12) + 1, zeros = static_cast<int>(nextWord() % 2);
    image[i] = zeros != 0 || nextWord() % 3 == 0 ? 0 : static_cast<uint8_t>(nextWord());
  }
  for (uint16_t& c : ramp) c = static_cast<uint16_t>(nextWord());
  for (int b = 0; b < bands; ++b) {
    constexpr int32_t EDGE_ROWS[] = {0, 1, 15};
    const int32_t rows = b < 3 ? EDGE_ROWS[b] : inRange(0, 30);
    const int32_t dx = b < 3 ? 0 : inRange(0, 3) * 3;
    const int32_t dy = b < 3 ? PAGE_HEIGHT - rows : inRange(0, PAGE_HEIGHT - 1 - rows);
    const int32_t sx = inRange(0, STRIDE - PAGE_WIDTH), sy = inRange(0, 40 - rows);
    for (int i = 0; i < PAGE_PIXELS; ++i) pages[0].pixels[i] = static_cast<uint16_t>(nextWord());
    std::memcpy(&pages[1], &pages[0], sizeof(Page));
    const uint8_t* from = image + sy * STRIDE + sx;
    blendBandRows(pages[0].pixels + dy * PAGE_WIDTH + dx, from, STRIDE, rows, ramp);
    blendBandRowsArm(pages[1].pixels + dy * PAGE_WIDTH + dx, from, STRIDE, rows, ramp);
    const long at = firstDifference();
    if (at >= 0) {
      std::printf("armcheck: band rows, band %d (%ld rows at %ld, %ld): pixel (%ld, %ld) is %04x, not %04x\n", b,
                  static_cast<long>(rows), static_cast<long>(dx), static_cast<long>(dy), at % PAGE_WIDTH,
                  at / PAGE_WIDTH, pages[1].pixels[at], pages[0].pixels[at]);
      return false;
    }
  }
  return true;
}

// The four runs of anti-aliased lines: lines of up to 120 steps from anywhere on the page that
// keep them on it, a third reaching its last row (where the pixel below is dropped) or the column
// where the neighbour is, at any fraction and step (the show's are 0..6144 and 0..4094 across,
// 0..4096 down; up to 16383 and 4095 across, 8191 down here), and the column a vertical run
// returns.
bool checkLineRuns(int lines) {
  using Horizontal = void (*)(uint16_t*, int32_t, int32_t, int32_t, int32_t, const uint16_t*);
  using Vertical = int32_t (*)(uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t, const uint16_t*);
  struct Run {
    const char* name;
    bool down;
    Horizontal horizontal[2];  // portable, ARM; or null for a vertical run
    Vertical vertical[2];
  };
  const Run runs[] = {
      {"horizontal down", true, {horizontalRun<true>, horizontalRunDownArm}, {}},
      {"horizontal up", false, {horizontalRun<false>, horizontalRunUpArm}, {}},
      {"vertical down", true, {}, {verticalRun<true>, verticalRunDownArm}},
      {"vertical up", false, {}, {verticalRun<false>, verticalRunUpArm}},
  };
  static uint16_t ramp[64];
  for (uint16_t& c : ramp) c = static_cast<uint16_t>(nextWord());
  for (const Run& run : runs)
    for (int l = 0; l < lines; ++l) {
      const int32_t steps = l < 2 ? l : inRange(0, 120);  // no steps and one step first
      const bool edge = l % 3 == 0;                       // against the last row or column
      const bool horizontal = run.horizontal[0] != nullptr;
      const int32_t f = l % 2 == 0 ? inRange(0, horizontal ? 4094 : 4096) : inRange(0, horizontal ? 4095 : 8191);
      const int32_t acc = l % 2 == 0 ? f + 2048 : inRange(0, 16383);
      int32_t carries = 0;  // the rows or columns the run moves
      for (int32_t k = 0, a = acc; k < steps; ++k, a += f) {
        if (a >= 4096) {
          a &= 4095;
          ++carries;
        }
      }
      int32_t row = run.down ? inRange(0, PAGE_HEIGHT - 1 - steps) : inRange(steps, PAGE_HEIGHT - 1);
      // A horizontal line going down ends on the last row; one going up starts there.
      if (edge && horizontal) row = run.down ? PAGE_HEIGHT - 1 - carries : PAGE_HEIGHT - 1;
      const int32_t x = edge ? PAGE_WIDTH - 1 - steps : inRange(0, PAGE_WIDTH - 1 - steps);
      // A vertical line ends on the last column or a random one.
      const int32_t last = edge ? x + carries : inRange(0, PAGE_WIDTH - 1);
      // A page and a row past it, where a pixel below the last row would show.
      static uint16_t canvas[2][PAGE_PIXELS + PAGE_WIDTH];
      std::memset(canvas, 0x5A, sizeof canvas);
      int32_t reached[2] = {0, 0};
      for (int k = 0; k < 2; ++k) {
        uint16_t* p = canvas[k] + row * PAGE_WIDTH + x;
        if (run.horizontal[k] != nullptr) run.horizontal[k](p, row, steps, acc, f, ramp);
        else reached[k] = run.vertical[k](p, x, last, steps, acc, f, ramp);
      }
      long at = 0;
      while (at < PAGE_PIXELS + PAGE_WIDTH && canvas[0][at] == canvas[1][at]) ++at;
      if (at < PAGE_PIXELS + PAGE_WIDTH || reached[0] != reached[1]) {
        std::printf("armcheck: %s line run %d (%ld steps from %ld, %ld, fraction %ld, step %ld): ", run.name, l,
                    static_cast<long>(steps), static_cast<long>(x), static_cast<long>(row), static_cast<long>(acc),
                    static_cast<long>(f));
        if (at < PAGE_PIXELS + PAGE_WIDTH) {
          printPixel(at, canvas[1], canvas[0]);
        } else {
          std::printf("column %ld reached, not %ld\n", static_cast<long>(reached[1]), static_cast<long>(reached[0]));
        }
        return false;
      }
    }
  return true;
}

// Wireframes over points at the page's edges and corners, on the rectangle's bounds, just outside
// them, far outside and anywhere, with short edges of every direction (one pixel, a column, one step on either
// axis) among long ones, and vertex numbers outside 1..last and wrapped by the offset. Both loops
// run from the same edge and, wherever they stop, go on after it; pages and stops must agree.
bool checkEdges(int lists) {
  constexpr int32_t POINTS = 24, EDGES = 90;
  static ProjectedVertex points[POINTS + 1];
  static uint8_t records[EDGES * EDGE_RECORD_BYTES + 1];
  static uint16_t ramp[64];
  for (uint16_t& c : ramp) c = static_cast<uint16_t>(nextWord());
  for (int l = 0; l < lists; ++l) {
    // A rectangle of the whole page every third list, else one within it (down to one pixel).
    const bool whole = l % 3 == 0;
    const int32_t xLo = whole ? 0 : inRange(0, PAGE_WIDTH - 1), yLo = whole ? 0 : inRange(0, PAGE_HEIGHT - 1);
    const int32_t xHi = whole ? PAGE_WIDTH - 1 : inRange(xLo, PAGE_WIDTH - 1);
    const int32_t yHi = whole ? PAGE_HEIGHT - 1 : inRange(yLo, PAGE_HEIGHT - 1);
    for (int32_t n = 1; n <= POINTS; ++n) {
      const int32_t far = static_cast<int32_t>(nextWord() % 100000);
      const int32_t xs[] = {xLo,     xHi,           0,         PAGE_WIDTH - 1, inRange(xLo, xHi), xLo - 1,
                            xHi + 1, xLo - 1 - far, xHi + far, INT32_MIN,      INT32_MAX};
      const int32_t ys[] = {yLo,     yHi,           0,         PAGE_HEIGHT - 1, inRange(yLo, yHi), yLo - 1,
                            yHi + 1, yLo - 1 - far, yHi + far, INT32_MIN,       INT32_MAX};
      // Most points inside, so that runs of edges are drawn between the stops and the skips.
      const bool in = nextWord() % 3 != 0;
      points[n] = {in ? xs[nextWord() % 5] : xs[nextWord() % 11], in ? ys[nextWord() % 5] : ys[nextWord() % 11],
                   static_cast<int32_t>(nextWord())};
      if (in && n > 1 && nextWord() % 3 == 0) {  // a near neighbour of the point before
        const ProjectedVertex& o = points[n - 1];
        const int32_t x = o.sx + inRange(-1, 1), y = o.sy + inRange(-1, 1);
        if (x >= xLo && x <= xHi && y >= yLo && y <= yHi) points[n] = {x, y, 0};
      }
    }
    const int32_t last = l % 5 == 0 ? POINTS - 3 : POINTS;  // the last points' edges skipped
    const int32_t offset = l % 4 == 0 ? 0 : inRange(-3, 3) + (l % 8 == 1 ? 65536 : 0);
    uint8_t* list = records + l % 2;  // at an odd address too
    const int32_t count = l < 2 ? l : inRange(0, EDGES);
    for (int32_t e = 0; e < count; ++e) {
      for (int end = 0; end < 2; ++end) {
        const uint32_t v = nextWord() % 16 == 0 ? nextWord() : static_cast<uint32_t>(inRange(0, POINTS + 1) - offset);
        list[e * EDGE_RECORD_BYTES + 2 * end] = static_cast<uint8_t>(v);
        list[e * EDGE_RECORD_BYTES + 2 * end + 1] = static_cast<uint8_t>(v >> 8);
      }
    }
    // A page and a row past it, where a pixel below the last row would show.
    static uint16_t canvas[2][PAGE_PIXELS + PAGE_WIDTH];
    std::memset(canvas, 0x5A, sizeof canvas);
    AAEdges jobs[2];
    for (int k = 0; k < 2; ++k)
      jobs[k] = {list, count, offset, last, points, canvas[k], ramp, xLo, xHi - xLo, yLo, yHi - yLo};
    int32_t from = l % 7 == 0 ? count : 0;  // no edges left at all first
    while (from <= count) {
      const int32_t stops[2] = {drawAAEdges(jobs[0], from), drawAAEdgesArm(&jobs[1], from)};
      long at = 0;
      while (at < PAGE_PIXELS + PAGE_WIDTH && canvas[0][at] == canvas[1][at]) ++at;
      if (at == PAGE_PIXELS + PAGE_WIDTH) at = -1;
      if (at >= 0 || stops[0] != stops[1]) {
        std::printf("armcheck: wireframe %d (%ld edges from %ld, rectangle %ld..%ld x %ld..%ld): ", l,
                    static_cast<long>(count), static_cast<long>(from), static_cast<long>(xLo), static_cast<long>(xHi),
                    static_cast<long>(yLo), static_cast<long>(yHi));
        if (at >= 0) {
          printPixel(at, canvas[1], canvas[0]);
        } else {
          std::printf("stopped at edge %ld, not %ld\n", static_cast<long>(stops[1]), static_cast<long>(stops[0]));
        }
        return false;
      }
      from = stops[0] + 1;
    }
  }
  return true;
}

// Objects of the show's kind (small coordinates, unit-256 matrices, a depth offset that keeps the
// divisor in the table) and of any 32-bit values, whose divisors often fall outside the table
// (0, 1, -1, beyond 16383) and send a vertex to the portable code: every word written the same,
// nothing written past the last vertex.
bool checkProjection(int objects) {
  constexpr int32_t VERTICES = 200;
  static MeshVertex vertices[VERTICES + 2];
  static Vec3 normals[VERTICES + 2];
  static Mat4 matrices[TRANSFORMS];
  static ProjectedVertex out[2][VERTICES + 2];
  static uint8_t outcodes[2][VERTICES + 2];
  static uint16_t texels[2][VERTICES + 2];
  static DrawState clip;
  for (int o = 0; o < objects; ++o) {
    const bool showLike = o % 3 != 2;
    const auto any = [showLike](int32_t range) {
      return showLike ? inRange(-range, range) : static_cast<int32_t>(nextWord());
    };
    for (Mat4& m : matrices)
      for (int32_t& e : m.m) e = any(256);
    for (int32_t i = 0; i <= VERTICES + 1; ++i) {
      vertices[i] = {any(600), any(600), any(600), static_cast<uint16_t>(nextWord())};
      normals[i] = {any(128), any(128), any(128)};
    }
    clip.clipXMin = inRange(-50, 100);
    clip.clipYMin = inRange(-50, 100);
    clip.clipXMax = inRange(150, 400);
    clip.clipYMax = inRange(100, 300);
    clip.clipZMin = any(2000);
    clip.clipZMax = clip.clipZMin + inRange(0, 4000);
    if (o % 8 == 4) {  // every bound beyond its opposite: a point can be out on both sides
      std::swap(clip.clipXMin, clip.clipXMax);
      std::swap(clip.clipYMin, clip.clipYMax);
      std::swap(clip.clipZMin, clip.clipZMax);
    }
    const int32_t last = o < 2 ? o : inRange(2, VERTICES);
    std::memset(out, 0x5A, sizeof out);
    std::memset(outcodes, 0x5A, sizeof outcodes);
    std::memset(texels, 0x5A, sizeof texels);
    ProjectJob jobs[2];
    for (int k = 0; k < 2; ++k)
      jobs[k] = {vertices,  normals,  matrices,
                 last,      out[k],   outcodes[k],
                 texels[k], &clip,    showLike ? inRange(300000, 2000000) : static_cast<int32_t>(nextWord()),
                 any(400),  any(400), showLike ? inRange(0, 9) : inRange(0, 31)};
    jobs[1].k = jobs[0].k;
    jobs[1].centreX = jobs[0].centreX;
    jobs[1].centreY = jobs[0].centreY;
    jobs[1].shift = jobs[0].shift;
    const bool env = o % 2 == 0;
    if (env) {
      projectVerticesFrom<true, true>(jobs[0], 1);
      projectVerticesFast<true, true>(jobs[1]);
    } else {
      projectVerticesFrom<false, false>(jobs[0], 1);
      projectVerticesFast<false, false>(jobs[1]);
    }
    for (int32_t i = 0; i <= VERTICES + 1; ++i) {
      const ProjectedVertex &a = out[0][i], &b = out[1][i];
      if (a.sx != b.sx || a.sy != b.sy || a.z != b.z || outcodes[0][i] != outcodes[1][i] ||
          texels[0][i] != texels[1][i]) {
        std::printf(
            "armcheck: %s projection %d (%ld vertices): vertex %ld is (%ld, %ld, %ld) %02x %04x, not (%ld, %ld, "
            "%ld) %02x %04x\n",
            env ? "lit" : "point", o, static_cast<long>(last), static_cast<long>(i), static_cast<long>(b.sx),
            static_cast<long>(b.sy), static_cast<long>(b.z), outcodes[1][i], texels[1][i], static_cast<long>(a.sx),
            static_cast<long>(a.sy), static_cast<long>(a.z), outcodes[0][i], texels[0][i]);
        return false;
      }
    }
  }
  return true;
}

// Face lists over vertices on a small screen (many faces facing away, degenerate ones, corners
// beyond the clip sides) or anywhere (every product wraps), with materials below 0, 0..15 and
// above, every mode, any group and normal: the entries and their count.
bool checkFaceLists(int objects) {
  constexpr int32_t VERTICES = 64, FACES = 300;
  static MeshFace faces[FACES + 1];
  static ProjectedVertex projected[VERTICES];
  static uint8_t outcodes[VERTICES];
  static MeshVertex vertices[VERTICES];
  static Mat4 matrices[TRANSFORMS];
  static int32_t modes[16];
  static uint16_t ramps[2 * RAMP_ENTRIES];
  static DrawEntry out[2][FACES + 1];
  for (uint16_t& r : ramps) r = static_cast<uint16_t>(nextWord());
  for (int o = 0; o < objects; ++o) {
    const bool showLike = o % 3 != 2;
    const auto any = [showLike](int32_t range) {
      return showLike ? inRange(-range, range) : static_cast<int32_t>(nextWord());
    };
    for (Mat4& m : matrices)
      for (int32_t& e : m.m) e = any(256);
    for (int32_t& m : modes) m = inRange(0, 5);
    for (int32_t i = 0; i < VERTICES; ++i) {
      projected[i] = {any(40), any(40), any(3000)};
      outcodes[i] = nextWord() % 3 == 0 ? static_cast<uint8_t>(nextWord() & 63) : 0;
      vertices[i] = {any(600), any(600), any(600), static_cast<uint16_t>(nextWord())};
    }
    for (MeshFace& f : faces) {
      f.a = static_cast<uint16_t>(inRange(0, VERTICES - 1));
      f.b = static_cast<uint16_t>(inRange(0, VERTICES - 1));
      f.c = nextWord() % 8 == 0 ? f.b : static_cast<uint16_t>(inRange(0, VERTICES - 1));
      f.material = static_cast<int16_t>(nextWord() % 4 == 0 ? 2 : inRange(-3, 19));
      f.nx = static_cast<int16_t>(inRange(-128, 127));
      f.ny = static_cast<int16_t>(inRange(-128, 127));
      f.nz = static_cast<int16_t>(inRange(-128, 127));
    }
    const int32_t last = o < 2 ? o : inRange(2, FACES);
    std::memset(out, 0x5A, sizeof out);
    FaceJob jobs[2];
    for (int k = 0; k < 2; ++k) jobs[k] = {faces, projected, outcodes, vertices, matrices, modes, ramps, out[k], last};
    const int32_t n = collectFaceList(jobs[0]);
    const int32_t m = collectFaceListArm(&jobs[1]);
    for (int32_t i = 0; i <= FACES; ++i) {
      const DrawEntry &a = out[0][i], &b = out[1][i];
      if (n != m || a.depthKey != b.depthKey || a.packedFace != b.packedFace) {
        std::printf("armcheck: face list %d (%ld faces): %ld entries, not %ld; entry %ld is %ld %08lx, not %ld %08lx\n",
                    o, static_cast<long>(last), static_cast<long>(m), static_cast<long>(n), static_cast<long>(i),
                    static_cast<long>(b.depthKey), static_cast<unsigned long>(b.packedFace),
                    static_cast<long>(a.depthKey), static_cast<unsigned long>(a.packedFace));
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main() {
  // Every texel and every table entry distinct enough that a wrong index shows.
  for (uint32_t i = 0; i < sizeof indices; ++i) indices[i] = static_cast<uint8_t>(nextWord());
  for (uint32_t i = 0; i < 64 * 256; ++i) shades[i] = static_cast<uint16_t>(i * 40503u);
  for (uint16_t& t : texels) t = static_cast<uint16_t>(nextWord());
  constexpr int GRIDS = 24;
  if (!checkShadedBlocks(GRIDS)) return 1;
  std::printf("armcheck: shaded and textured tunnel blocks equal the portable ones on %d grids\n", GRIDS);
  constexpr int HALVES = 400;
  for (uint16_t& t : keyedTexels) t = nextWord() % 3 == 0 ? 0 : static_cast<uint16_t>(nextWord());
  if (!checkTexturedRows(HALVES, false) || !checkTexturedRows(HALVES, true)) return 1;
  std::printf(
      "armcheck: textured rows, plain and keyed, equal the portable ones in %d triangles of one or two halves\n",
      HALVES);
  constexpr int JOBS = 2000;
  if (!checkTexturedJobs(JOBS)) return 1;
  std::printf("armcheck: textured triangles set up in ARM code equal the portable ones in %d jobs and more\n", JOBS);
  if (!checkFlatRows(HALVES)) return 1;
  std::printf("armcheck: flat rows equal the portable ones in %d triangle halves\n", HALVES);
  constexpr int TRIANGLES = 2000;
  if (!checkFlatTriangles(TRIANGLES)) return 1;
  std::printf("armcheck: flat triangles on the page equal the portable ones in %d triangles\n", TRIANGLES);
  constexpr int BANDS = 40;
  if (!checkBandRows(BANDS)) return 1;
  std::printf("armcheck: band rows equal the portable ones in %d bands\n", BANDS);
  constexpr int LINES = 300;
  if (!checkLineRuns(LINES)) return 1;
  std::printf("armcheck: anti-aliased line runs equal the portable ones in %d lines of each kind\n", LINES);
  constexpr int WIREFRAMES = 300;
  if (!checkEdges(WIREFRAMES)) return 1;
  std::printf("armcheck: wireframe edges equal the portable ones in %d wireframes\n", WIREFRAMES);
  if (!checkIndexPixels()) return 1;
  std::printf("armcheck: indexed pixels, opaque and ORed, equal the portable ones for every count and offset tried\n");
  if (!checkCopyFrame()) return 1;
  std::printf("armcheck: the frame copy equals the portable one from any place in a line\n");
  constexpr int OBJECTS = 300;
  if (!checkProjection(OBJECTS)) return 1;
  std::printf("armcheck: projected vertices equal the portable ones in %d objects\n", OBJECTS);
  if (!checkFaceLists(OBJECTS)) return 1;
  std::printf("armcheck: face lists equal the portable ones in %d objects\n", OBJECTS);
  if (!checkBrighten()) return 1;
  std::printf("armcheck: brightened pixels equal the portable ones for every pixel value\n");
  return 0;
}
