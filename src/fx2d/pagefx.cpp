#include "fx2d/pagefx.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "runtime/pageutil.h"

namespace {

constexpr int BAND_PIXELS = 30 * PAGE_WIDTH;  // eight bands of 30 rows
constexpr int BRIGHTEN_PIXELS = 238 * PAGE_WIDTH;

const uint16_t* halfSource(const Page* page, int32_t sx, int32_t sy) {
  return page->pixels + 2 * static_cast<ptrdiff_t>(sx) + 2 * static_cast<ptrdiff_t>(PAGE_WIDTH) * sy;
}

// The two pixels of a 32-bit word through brightenPage's tables.
inline uint32_t brightenPair(uint32_t w, const uint32_t* redGreen, const uint32_t* blues) {
  const uint32_t blue = blues[(w & 31) | (w & 0x1F0000) >> 11];
  return redGreen[(w >> 5) & 0x7FF] | redGreen[w >> 21] << 16 | blue;
}

// copyHalfTinted's colour for each value of a pixel's green and blue (its low 11 bits), widened to
// 32 bits so that a look-up is one load with the index scaled in it.
constexpr auto TINTED = [] {
  std::array<uint32_t, 2048> t{};
  for (uint32_t i = 0; i < 2048; ++i) t[i] = static_cast<uint16_t>(((i & 31) + (i >> 5)) / 4 * 0x0841 + 0x3125);
  return t;
}();

}  // namespace

void copyHalfNoBlue(const Page* page, int32_t sx, int32_t sy, int32_t step, uint16_t* buffer, int32_t dx,
                    int32_t dy, int32_t width, int32_t height, int32_t rowLength) {
  const uint16_t* s = halfSource(page, sx, sy);
  uint16_t* d = buffer + static_cast<ptrdiff_t>(dy) * rowLength + dx;
  for (int32_t n = 0; n < height; ++n) {
    const uint16_t* p = s;
    for (int32_t x = 0; x < width; ++x) {
      d[x] = static_cast<uint16_t>(*p & 0xFFC0);
      p += step;
    }
    s += 2 * PAGE_WIDTH;
    d += rowLength;
  }
}

void copyHalfTinted(const Page* page, int32_t sx, int32_t sy, int32_t step, uint16_t* buffer, int32_t dx,
                    int32_t dy, int32_t width, int32_t height, int32_t rowLength) {
  const uint16_t* s = halfSource(page, sx, sy);
  uint16_t* d = buffer + static_cast<ptrdiff_t>(dy) * rowLength + dx;
  for (int32_t n = 0; n < height; ++n) {
    const uint16_t* p = s;
    for (int32_t x = 0; x < width; ++x) {
      d[x] = static_cast<uint16_t>(TINTED[*p & 0x7FF]);
      p += step;
    }
    s += 2 * PAGE_WIDTH;
    d += rowLength;
  }
}

void copyHalfAddEight(Page* page, int32_t sx, int32_t sy, int32_t step, int32_t dx, int32_t dy, int32_t width,
                      int32_t height) {
  const uint16_t* s = halfSource(page, sx, sy);
  uint16_t* d = page->pixels + static_cast<ptrdiff_t>(dy) * PAGE_WIDTH + dx;
  for (int32_t n = 0; n < height; ++n) {
    const uint16_t* p = s;
    for (int32_t x = 0; x < width; ++x) {
      d[x] = static_cast<uint16_t>(*p + 8);
      p += step;
    }
    s += 2 * PAGE_WIDTH;
    d += PAGE_WIDTH;
  }
}

void enlargeQuad(int32_t x, int32_t y, const uint16_t* image) {
  uint16_t* d = drawState.targetPage->pixels;
  const uint16_t* s = image + static_cast<ptrdiff_t>(y) * PAGE_WIDTH + x;
  for (int row = 0; row < 140; ++row) {
    for (int i = 0; i < 80; ++i) {
      const uint16_t v = s[i];
      d[4 * i] = v;
      d[4 * i + 1] = v;
      d[4 * i + 2] = v;
      d[4 * i + 3] = v;
    }
    d += PAGE_WIDTH;
    s += PAGE_WIDTH;
  }
}

void stretchEcho(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t rows) {
  uint16_t* const pixels = drawState.targetPage->pixels;
  const uint16_t* s = pixels + static_cast<ptrdiff_t>(sy) * PAGE_WIDTH + sx;
  uint16_t* d = pixels + static_cast<ptrdiff_t>(dy) * PAGE_WIDTH + dx;
  for (int32_t r = 0; r < rows; ++r) {
    for (int i = 0; i < 160; ++i) {
      const uint16_t v = blendQuarter(s[i], d[2 * i]);
      d[2 * i] = v;
      d[2 * i + 1] = v;
    }
    s += PAGE_WIDTH;
    d += PAGE_WIDTH;
  }
}

void wipeBands(const uint16_t* image, int32_t k) {
  if (k >= BAND_PIXELS) return;
  if (k < 0) k = 0;  // a band never grows past its own 30 rows
  uint16_t* const pixels = drawState.targetPage->pixels;
  const size_t bytes = static_cast<size_t>(BAND_PIXELS - k) * sizeof(uint16_t);
  for (int band = 0; band < 8; ++band) std::memcpy(pixels + band * BAND_PIXELS, image + band * BAND_PIXELS, bytes);
}

namespace {

// brightenPage's tables: red and green of each pixel by its top 11 bits, and the blue of both
// pixels of a word by one look-up of their two 5-bit blues, so a word costs three look-ups
// instead of six clamped channels. One record, so that the loops reach the tables from one base.
struct BrightenTables {
  uint32_t blues[1024];  // index low blue | high blue << 5; entry low blue' | high blue' << 16
  uint32_t redGreen[2048];
  uint32_t amount;  // the amount the tables hold; 0 = none yet
};

// The tables for this amount (not 0): each channel gains the amount (red and blue half of it)
// and stops at its top.
const BrightenTables& brightenTables(uint16_t amount) {
  static BrightenTables t;
  if (t.amount != amount) {
    // Each channel's clamped values first; the tables are then their combinations.
    const uint32_t a = amount, h = a / 2;
    uint32_t half[32], green[64];  // red and blue + h, green + a
    for (uint32_t i = 0; i < 32; ++i) half[i] = i + h < 31 ? i + h : 31;
    for (uint32_t i = 0; i < 64; ++i) green[i] = (i + a < 63 ? i + a : 63) << 5;
    uint32_t* rg = t.redGreen;
    for (uint32_t r = 0; r < 32; ++r) {
      for (uint32_t g = 0; g < 64; ++g) *rg++ = half[r] << 11 | green[g];
    }
    uint32_t* b = t.blues;
    for (uint32_t hi = 0; hi < 32; ++hi) {
      for (uint32_t lo = 0; lo < 32; ++lo) *b++ = half[lo] | half[hi] << 16;
    }
    t.amount = amount;
  }
  return t;
}

// n pixels (a multiple of 8) from src, brightened, to dst, which may be src itself: eight pixels
// a step, as four aligned 32-bit words (the low pixel of each first). Both 32-bit aligned.
void brightenPixels(const uint16_t* src, uint16_t* dst, int n, uint16_t amount) {
  const BrightenTables& t = brightenTables(amount);
  const uint32_t *redGreen = t.redGreen, *blues = t.blues;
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

constexpr int COPIED_PIXELS = FRAME_COPY_BYTES / 2;  // the rows copyFrame takes to the display
static_assert(COPIED_PIXELS % 8 == 0 && BRIGHTEN_PIXELS % 8 == 0 && COPIED_PIXELS < BRIGHTEN_PIXELS);

uint16_t presentAmount = 0;  // brightenOnPresent's amount for the next copy; 0 = none

}  // namespace

void brightenPage(uint16_t amount) {
  if (amount == 0) return;
  uint16_t* d = drawState.targetPage->pixels;
  brightenPixels(d, d, BRIGHTEN_PIXELS, amount);
}

void brightenOnPresent(uint16_t amount) {
  if (amount == 0) return;
  uint16_t* d = drawState.targetPage->pixels;
  brightenPixels(d + COPIED_PIXELS, d + COPIED_PIXELS, BRIGHTEN_PIXELS - COPIED_PIXELS, amount);
  presentAmount = amount;
}

uint16_t takePresentAmount() {
  const uint16_t a = presentAmount;
  presentAmount = 0;
  return a;
}

void brightenInPlaceNow(Page* page) {
  const uint16_t amount = takePresentAmount();
  if (amount != 0) brightenPixels(page->pixels, page->pixels, COPIED_PIXELS, amount);
}

void copyFrameBrightened(void* dst, const Page* src, uint16_t amount) {
  brightenPixels(src->pixels, static_cast<uint16_t*>(dst), COPIED_PIXELS, amount);
}
