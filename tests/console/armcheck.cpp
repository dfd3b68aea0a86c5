// The console build's hand-written ARM routines against their portable twins, on inputs the show
// never gives as well as on its own kind: every pixel of the page must be the same. Built only by
// the console build (build-console/afterglow-armcheck) and run under qemu-arm -cpu ti925t by
// scripts/console-twin.sh.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/gp2x/heap.h"
#include "raster/tunnelfill.h"
#include "runtime/page.h"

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
RayHit grid[RAY_ROWS * RAY_COLUMNS];

// The first pixel where the two pages differ, or -1.
long firstDifference() {
  for (long i = 0; i < PAGE_PIXELS; ++i) {
    if (pages[0].pixels[i] != pages[1].pixels[i]) return i;
  }
  return -1;
}

// Rays of the show's kind (u and v on the texel grid, s within 0..64000, neighbours close) when
// showLike, otherwise any 32-bit values, so that every wrap-around and shift is tried.
void makeGrid(bool showLike) {
  for (RayHit& h : grid) {
    if (showLike) {
      h = {static_cast<int32_t>(nextWord() % 4096) * 256, static_cast<int32_t>(nextWord() % 8192) * 256,
           static_cast<int32_t>(nextWord() % 64001)};
    } else {
      h = {static_cast<int32_t>(nextWord()), static_cast<int32_t>(nextWord()), static_cast<int32_t>(nextWord())};
    }
  }
}

bool checkShadedBlocks(int grids) {
  for (int g = 0; g < grids; ++g) {
    makeGrid(g % 2 == 0);
    const int32_t firstRow = static_cast<int32_t>(nextWord() % (TUNNEL_LAST_FIRST_ROW + 1));
    for (Page& p : pages) std::memset(p.pixels, 0x5A, sizeof p.pixels);
    fillShadedBlocks(pages[0].pixels + firstRow * PAGE_WIDTH, grid, indices, shades);
    fillShadedBlocksArm(pages[1].pixels + firstRow * PAGE_WIDTH, grid, indices, shades);
    const long at = firstDifference();
    if (at >= 0) {
      std::printf("armcheck: shaded tunnel blocks, grid %d (first row %ld): pixel (%ld, %ld) is %04x, not %04x\n",
                  g, static_cast<long>(firstRow), at % PAGE_WIDTH, at / PAGE_WIDTH, pages[1].pixels[at],
                  pages[0].pixels[at]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main() {
  // Every texel and every table entry distinct enough that a wrong index shows.
  for (uint32_t i = 0; i < sizeof indices; ++i) indices[i] = static_cast<uint8_t>(nextWord());
  for (uint32_t i = 0; i < 64 * 256; ++i) shades[i] = static_cast<uint16_t>(i * 40503u);
  constexpr int GRIDS = 24;
  if (!checkShadedBlocks(GRIDS)) return 1;
  std::printf("armcheck: shaded tunnel blocks equal the portable ones on %d grids\n", GRIDS);
  return 0;
}
