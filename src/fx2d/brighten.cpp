#include "fx2d/brighten.h"
#include "base/pixelwork.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "base/pageutil.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"

namespace {

constexpr int BRIGHTEN_PIXELS = 238 * PAGE_WIDTH;
constexpr int COPIED_PIXELS = FRAME_COPY_BYTES / 2;  // the rows copyFrame takes to the display
static_assert(COPIED_PIXELS % 8 == 0 && BRIGHTEN_PIXELS % 8 == 0 && COPIED_PIXELS < BRIGHTEN_PIXELS);
// The ARM loop finds the red and green table 4096 bytes past the blues.

// The two pixels of a 32-bit word through the tables.
inline uint32_t brightenPair(uint32_t w, const uint16_t* redGreen, const uint32_t* blues) {
  const uint32_t blue = blues[(w & 31) | (w & 0x1F0000) >> 11];
  return redGreen[(w >> 5) & 0x7FF] | static_cast<uint32_t>(redGreen[w >> 21]) << 16 | blue;
}

void brighten(const uint16_t* src, uint16_t* dst, int n, uint16_t amount) {
  brightenPixelsFast(src, dst, n, brightenTables(amount));
}

uint16_t presentAmount = 0;  // brightenOnPresent's amount for the next copy; 0 = none
uint16_t takenAmount = 0;    // the amount the last copy (or brightenInPlaceNow) took

}  // namespace

const BrightenTables& brightenTables(uint16_t amount) {
  static BrightenTables t;
  if (t.amount != amount) {
    // Each channel's clamped values first; the tables are then their combinations.
    const uint32_t a = amount, h = a / 2;
    uint32_t half[32], green[64];  // red and blue + h, green + a
    for (uint32_t i = 0; i < 32; ++i) half[i] = i + h < 31 ? i + h : 31;
    for (uint32_t i = 0; i < 64; ++i) green[i] = (i + a < 63 ? i + a : 63) << 5;
    uint16_t* rg = t.redGreen;
    for (uint32_t r = 0; r < 32; ++r) {
      for (uint32_t g = 0; g < 64; ++g) *rg++ = static_cast<uint16_t>(half[r] << 11 | green[g]);
    }
    uint32_t* b = t.blues;
    for (uint32_t hi = 0; hi < 32; ++hi) {
      for (uint32_t lo = 0; lo < 32; ++lo) *b++ = half[lo] | half[hi] << 16;
    }
    t.amount = amount;
  }
  return t;
}

// Eight pixels a step, as four aligned 32-bit words (the low pixel of each first).
void brightenPixels(const uint16_t* src, uint16_t* dst, int n, const BrightenTables& t) {
  const uint16_t* redGreen = t.redGreen;
  const uint32_t* blues = t.blues;
  static_assert(std::endian::native == std::endian::little);
  for (int k = 0; k < n; k += 8) {
    uint32_t w[4];
    std::memcpy(w, __builtin_assume_aligned(src + k, 4), sizeof w);
    w[0] = brightenPair(w[0], redGreen, blues);
    w[1] = brightenPair(w[1], redGreen, blues);
    w[2] = brightenPair(w[2], redGreen, blues);
    w[3] = brightenPair(w[3], redGreen, blues);
    std::memcpy(__builtin_assume_aligned(dst + k, 4), w, sizeof w);
  }
}

void brightenPage(uint16_t amount) {
  if (skipPixels) return;
  if (amount == 0) return;
  uint16_t* d = drawState.targetPage->pixels;
  brighten(d, d, BRIGHTEN_PIXELS, amount);
}

void brightenOnPresent(uint16_t amount) {
  if (amount == 0) return;
  uint16_t* d = drawState.targetPage->pixels + COPIED_PIXELS;
  if (!skipPixels) brighten(d, d, BRIGHTEN_PIXELS - COPIED_PIXELS, amount);
  presentAmount = amount;  // taken by the copy, and by part 6's set-up after an undrawn frame
}

uint16_t takePresentAmount() {
  takenAmount = presentAmount;
  presentAmount = 0;
  return takenAmount;
}

void brightenInPlaceNow(Page* page) {
  const uint16_t amount = takePresentAmount();
  if (amount != 0) brighten(page->pixels, page->pixels, COPIED_PIXELS, amount);
  takenAmount = 0;  // the page holds it now
}

void brightenAsShown(Page* page) {
  if (takenAmount != 0) brighten(page->pixels, page->pixels, COPIED_PIXELS, takenAmount);
  takenAmount = 0;
}

void copyFrameBrightened(void* dst, const Page* src, uint16_t amount) {
  brighten(src->pixels, static_cast<uint16_t*>(dst), COPIED_PIXELS, amount);
}
