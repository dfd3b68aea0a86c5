#include "base/noise.h"

#include "base/random.h"

uint8_t noiseTexture[NOISE_TEXELS];

void makeNoiseTexture() {
  for (int i = 0; i < NOISE_TEXELS; ++i) noiseTexture[i] = static_cast<uint8_t>(nextRandom());
  // Three in-place passes: the left neighbour is already smoothed, the right and lower ones not
  // yet (except where the lower one wraps round to the first row). The sum wraps at 256.
  uint8_t* const t = noiseTexture;
  auto smooth = [t](int i) {
    const unsigned sum = t[i] + t[(i + 1) & 0xFFFF] + t[(i - 1) & 0xFFFF] + t[(i + 256) & 0xFFFF];
    t[i] = static_cast<uint8_t>((sum & 0xFF) >> 2);
  };
  for (int pass = 0; pass < 3; ++pass) {
    smooth(0);
    // Between the first texel and the last row no neighbour wraps.
    for (uint8_t* p = t + 1; p != t + NOISE_TEXELS - 256; ++p) {
      const unsigned sum = p[0] + p[1] + p[-1] + p[256];
      p[0] = static_cast<uint8_t>((sum & 0xFF) >> 2);
    }
    for (int i = NOISE_TEXELS - 256; i < NOISE_TEXELS; ++i) smooth(i);
  }
}
