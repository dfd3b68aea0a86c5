// Pieces the frame functions of the parts share (each reads the music clock once, at its top, and
// hands that time to them): placing the current object, decaying flashes,
// the letterbox and the scrolling bands, and the look-up of a part's row of cue parameters.
#pragma once

#include <cstdint>

#include "base/page.h"

// Where and how large the current object is drawn: centre x, y, depth offset d, shift s.
struct Placement {
  int32_t x, y, d, s;
};

// The current part's picture (its row's picture and shade table) at `level` of the shade table,
// over the whole page; orPartPicture ORs it over what the page holds.
void drawPartPicture(int level);
void orPartPicture(int level);
// The level most parts' pictures flicker at: this frame's noise plus the phase.
int flickerLevel();

// drawObject with currentObject and the transform set.
void drawCurrentObject(int32_t x, int32_t y, int32_t d, int32_t s);
inline void drawCurrentObject(const Placement& p) { drawCurrentObject(p.x, p.y, p.d, p.s); }

// Row of a table of `rows` cue rows: cue k uses row k, and every cue past the last row uses it.
inline int cueRow(int cue, int rows) { return cue < 0 ? 0 : (cue < rows ? cue : rows - 1); }

// A flash that decays from `top` to nothing: top - min((t - origin) >> shift, top) while
// t > origin; 0 (no flash) otherwise.
inline uint16_t flashAmount(uint32_t t, uint32_t origin, int shift, uint32_t top) {
  if (t <= origin) return 0;
  const uint32_t fade = (t - origin) >> shift;
  return static_cast<uint16_t>(top - (fade < top ? fade : top));
}

// brightenPage(flashAmount(...)) when t > origin.
void flashSince(uint32_t t, uint32_t origin, int shift, uint32_t top);
// The same through brightenOnPresent: for the parts whose every frame redraws the whole picture
// before reading it, and whose last frame nothing reads but through brightenAsShown.
void flashOnPresentSince(uint32_t t, uint32_t origin, int shift, uint32_t top);

// The swinging lines and bars of parts 2, 3, 4 and 6: an offset 0..SWING_STEPS - 1 that moves one
// step every 4,096 units of the music clock t.
constexpr int32_t SWING_STEPS = 26;
inline int32_t swingOffset(uint32_t t) { return static_cast<int32_t>((t >> 12) % SWING_STEPS); }

// Dark full-width rows 0..topLast and bottomFirst..bottomLast, with two brighter rows edging each
// bar (rows 23, 24, 217, 218).
void drawLetterbox(int topLast, int bottomFirst, int bottomLast);

// The two scrolling bands at the top (rows 0..29) and bottom (rows 212..239), moving in opposite
// directions: p is the scroll position 0..319.
void drawScrollingBands(uint32_t p);

// The logo's grey of brightness k in part 10: red = blue = k, green = 2k, each clamped to its
// channel (k <= 0 is black, k >= 32 white).
uint16_t logoGrey(int32_t k);
