// Anti-aliased lines through the colour ramp (with a line clipper), and
// additive one-pixel lines with the moving bars built from them.
#pragma once

#include <cstdint>

// An edge list: `count` records of 4 bytes, each two little-endian unsigned 16-bit vertex numbers
// (the two ends of one mesh edge). Lists live in the asset bank; a list is passed by the address of
// its first record together with its count.
constexpr int EDGE_RECORD_BYTES = 4;
using EdgeList = uint8_t;

// Vertex number at end 0 or 1 of record `edge`.
inline uint16_t edgeVertex(const EdgeList* list, int32_t edge, int end) {
  const EdgeList* r = list + edge * EDGE_RECORD_BYTES + end * 2;
  return static_cast<uint16_t>(r[0] | (r[1] << 8));
}

// Two-pixel-wide line from (x0, y0) to (x1, y1), both ends inside the clip rectangle, coloured from
// drawState.ramp by each pixel's distance to the ideal line. The ends are swapped in the caller's
// variables when x1 < x0, and x0 is left at the last column drawn. A line with an end off the page
// draws nothing.
void drawAALine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);

// Clips the line to the clip rectangle (the caller's variables receive the clipped ends, or may keep
// theirs when it lies wholly beyond one side) and draws it with drawAALine; nothing when it lies
// outside.
void clipAALine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);
// The same pixels for ends given by value, which are not handed back (a wireframe's edges).
void clipAALineAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// One-pixel line from (x0, y0) to (x1, y1), both ends drawn, adding drawState.colour to every pixel
// channel by channel with saturation. y0 and y1 become row offsets (y * 320), and x0, y0 are left at
// the last pixel. A line with an end off the page draws nothing and changes nothing.
void drawAddLine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);

// drawAddLine in the given colour; drawState.colour is restored afterwards.
void drawAddLineColour(uint32_t colour, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// Three full-width additive lines in a band of 26 rows: at base + phase, base + ((phase +- 1) mod 26)
// and base + ((phase +- 7) mod 26), plus when the low 8 bits of direction are not 0.
void drawBarsH(int32_t base, uint32_t colour, int32_t phase, uint32_t direction);
// The same with full-height lines at three columns.
void drawBarsV(int32_t base, uint32_t colour, int32_t phase, uint32_t direction);
