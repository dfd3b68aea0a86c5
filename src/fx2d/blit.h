// 2D primitives: lines in the current colour, 8-bit indexed images through a 256-entry palette
// (into the target page or into a 256x256 texture), text masks and rectangle fills.
// None of them clips: callers keep every rectangle inside its destination.
//
// Blend rules: opaque S; OR D | S; half-background S | ((D >> 1) & 0x7BEF).
// "Keyed" blitters leave the destination alone where the source index is 0.
#pragma once

#include <cstdint>

constexpr uint16_t HALF_MASK = 0x7BEF;     // each channel halved, bits crossing channels dropped
constexpr uint16_t QUARTER_MASK = 0x38E7;  // each channel quartered (2D blitters)

inline uint16_t blendHalf(uint16_t s, uint16_t d) { return static_cast<uint16_t>(s | ((d >> 1) & HALF_MASK)); }
// Half-background where v is non-zero, d itself where v is 0 (a select the compilers make without
// a branch: conditional instructions on ARM).
inline uint16_t blendHalfKeyed(uint8_t v, uint16_t s, uint16_t d) { return v != 0 ? blendHalf(s, d) : d; }
inline uint16_t blendQuarter(uint16_t s, uint16_t d) { return static_cast<uint16_t>(s | ((d >> 2) & QUARTER_MASK)); }

// Bresenham line in drawState.colour from (x0, y0) to (x1, y1), both end points drawn.
void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// --- Indexed images into targetPage ---

// Whole page, opaque: pixel k = palette[image[k]] for a 320x240 image.
void blitPageIndexed(const uint8_t* image, const uint16_t* palette);
// Whole page, OR.
void blitPageIndexedOr(const uint8_t* image, const uint16_t* palette);
// 320x240 window of a larger image, OR: page (x, y) takes image[(sy + y) * stride + sx + x].
void blitViewOr(const uint8_t* image, uint16_t stride, uint16_t sx, uint16_t sy, const uint16_t* palette);
// `rows` rows of 320 pixels, half-background, keyed:
// page (dx + x, dy + n) takes image[(sy + n) * stride + sx + x].
void blitBandBlend(const uint8_t* image, uint16_t stride, uint16_t rows, uint16_t dx, uint16_t dy, uint16_t sx,
                   uint16_t sy, const uint16_t* palette);
// Quarter turn over 240 rows, half-background, keyed:
// page (dx + i, dy + n) takes image[(a + i) * stride + b + n], i < width, n < 240.
void blitTurnedBlend(const uint8_t* image, uint16_t width, uint16_t stride, uint16_t dx, uint16_t dy, uint16_t a,
                     uint16_t b, const uint16_t* palette);
// As blitTurnedBlend with the source row read backwards: image[(a + 1 + i) * stride + b - n].
void blitTurnedBlendReversed(const uint8_t* image, uint16_t width, uint16_t stride, uint16_t dx, uint16_t dy,
                             uint16_t a, uint16_t b, const uint16_t* palette);
// Sprite with stride = width, half-background, keyed: page (dx + x, dy + y) takes image[y * width + x].
void blitSpriteBlend(const uint8_t* image, const uint16_t* palette, int32_t dx, int32_t dy, int32_t width,
                     int32_t height);

// --- Indexed images into a 256x256 texture (row length 256), half-background, keyed ---

// texture (dx + x, dy + n) takes image[(sy + n) * stride + sx + x], x < width, n < rows.
void blitIntoTexture(const uint8_t* image, uint16_t stride, uint16_t rows, uint16_t dx, uint16_t dy, uint16_t sx,
                     uint16_t sy, const uint16_t* palette, int32_t width, uint16_t* texture);
// texture (dx + i, dy + n) takes image[(a + i) * stride + b + n], i < width, n < rows.
void blitIntoTextureTurned(const uint8_t* image, int32_t width, int32_t stride, int32_t dx, int32_t dy, int32_t a,
                           int32_t b, const uint16_t* palette, int32_t rows, uint16_t* texture);

// --- Masks and fills ---

// Text mask (width bytes a row) at page column 2x, row 2y, at twice its height: an inked byte of
// mask row r sets page row 2y + 2r to `upper` and the row below to `lower`.
void drawMaskTwoTone(const uint8_t* mask, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t upper,
                     uint16_t lower);
// Sets width x height pixels of any RGB565 buffer with the given row length, from (x, y).
void fillRect(uint16_t* buffer, int32_t x, int32_t y, int32_t width, int32_t height, int32_t rowLength,
              uint16_t colour);
