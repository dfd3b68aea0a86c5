// Flat-colour triangle fillers. Each takes the addresses of the six x/y words of the PolyJob
// (vertex 0 x, vertex 0 y, vertex 1 x, ...), sorts the corners by row in place and leaves them in
// 24.8 form (value * 256 + 128): the job is consumed by the fill.
#pragma once

#include <cstdint>

// colour stored; the bottom row is not drawn. Corners off the page go to fillFlatClipped.
void fillFlat(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
// fillFlat with every row and span clipped to the page.
void fillFlatClipped(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
// colour ORed into the page, with its own row walk (edges stepped before each row, flat rows
// drawn). Corners off the page go to fillFlatOrClipped.
void fillFlatOr(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
// fillFlatOr with every row and span clipped to the page.
void fillFlatOrClipped(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
