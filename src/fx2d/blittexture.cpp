// Indexed images painted into 256x256 RGB565 textures, half-background, index 0 transparent.
#include <cstddef>
#include "base/pixelwork.h"

#include "fx2d/blit.h"
#include "fx2d/turnedwalk.h"

namespace {
constexpr int TEXTURE_ROW = 256;
}

void blitIntoTexture(const uint8_t* image, uint16_t stride, uint16_t rows, uint16_t dx, uint16_t dy, uint16_t sx,
                     uint16_t sy, const uint16_t* palette, int32_t width, uint16_t* texture) {
  if (skipPixels) return;
  // Texels are row-major, so dx = 10, dy = 2 starts at 2 * 256 + 10 = 522.
  uint16_t* d = texture + static_cast<size_t>(dy) * TEXTURE_ROW + dx;
  const uint8_t* s = image + static_cast<size_t>(sy) * stride + sx;
  for (int n = 0; n < rows; ++n) {
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t v = s[x];
      // palette[v] is read even where v is 0, so entry 0 must be readable although its colour is
      // never used.
      d[x] = blendHalfKeyed(v, palette[v], d[x]);
    }
    // Both pointers still stand at their row's start here, so each moves by its own full row
    // length, whatever the width.
    d += TEXTURE_ROW;
    s += stride;
  }
}

void blitIntoTextureTurned(const uint8_t* image, int32_t width, int32_t stride, int32_t dx, int32_t dy, int32_t a,
                           int32_t b, const uint16_t* palette, int32_t rows, uint16_t* texture) {
  if (skipPixels) return;
  uint16_t* d = texture + static_cast<ptrdiff_t>(dy) * TEXTURE_ROW + dx;
  const uint8_t* s = image + static_cast<ptrdiff_t>(a) * stride + b;
  // Source rows become texture columns: one texel to the right reads `stride` bytes further on.
  walkTurned<TEXTURE_ROW, 1>(d, s, width, stride, rows, HalfKeyedRule{palette});
}
