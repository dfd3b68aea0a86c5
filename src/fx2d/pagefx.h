// Screen-area copies and whole-page effects on RGB565 pages (320 pixels a row).
// None of them clips: callers keep every rectangle inside its destination.
#pragma once

#include <cstdint>

#include "base/page.h"

// The three half-size copies sample `page` from pixel offset 2 * sx + 640 * sy, every step-th
// pixel along a row and every second row, and write width x height pixels at (dx, dy).

// Into a buffer of the given row length, each pixel AND 0xFFC0 (blue and the lowest green bit cleared).
void copyHalfNoBlue(const Page* page, int32_t sx, int32_t sy, int32_t step, uint16_t* buffer, int32_t dx, int32_t dy,
                    int32_t width, int32_t height, int32_t rowLength);
// Into a buffer, as a tinted monochrome: v * 0x0841 + 0x3125 with v = (blue + green) / 4.
void copyHalfTinted(const Page* page, int32_t sx, int32_t sy, int32_t step, uint16_t* buffer, int32_t dx, int32_t dy,
                    int32_t width, int32_t height, int32_t rowLength);
// Back into the same page, each pixel plus 8 as a 16-bit integer.
void copyHalfAddEight(Page* page, int32_t sx, int32_t sy, int32_t step, int32_t dx, int32_t dy, int32_t width,
                      int32_t height);

// Rows 0..139 of targetPage = the 80x140 area at (x, y) of a 320-wide RGB565 image, each pixel 4x wide.
void enlargeQuad(int32_t x, int32_t y, const uint16_t* image);
// Within targetPage: for `rows` rows, 160 pixels from (sx, sy + r) each written twice from
// (dx, dy + r), blended quarter-background with the left pixel of the pair.
void stretchEcho(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t rows);
// In each of the eight 30-row bands of targetPage, the first 9600 - k pixels of the same band of
// `image` (320x240); nothing when k >= 9600.
void wipeBands(const uint16_t* image, int32_t k);
// Rows 0..237 of targetPage: red and blue + amount / 2, green + amount, each clamped.
void brightenPage(uint16_t amount);

// brightenPage with rows 0..235 (those copyFrame takes to the display) left to the copy: rows 236
// and 237 are brightened at once, and the next presentFrame copies the rest through
// copyFrameBrightened, which saves a pass over the page. targetPage then keeps those rows as
// drawn, so this is only for a frame whose next one redraws them before anything else reads
// them (or calls brightenAsShown first).
// Nothing for amount 0.
void brightenOnPresent(uint16_t amount);
// The amount brightenOnPresent left for this frame's copy, or 0; none is left after.
uint16_t takePresentAmount();
// What brightenOnPresent left, done on the page now (before something is drawn over the
// finished frame), so that a plain copy shows the same.
void brightenInPlaceNow(Page* page);
// The last copy's brightening, if it took one, done on the page too, so that a reader of the
// last frame (a part's set-up sampling it) finds what brightenPage would have left; once only.
void brightenAsShown(Page* page);
// copyFrame(dst, src) with each pixel brightened as brightenPage does (amount not 0).
void copyFrameBrightened(void* dst, const Page* src, uint16_t amount);
