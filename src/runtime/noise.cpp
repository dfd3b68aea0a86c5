#include "runtime/noise.h"

#include "runtime/random.h"

uint8_t noiseTexture[NOISE_TEXELS];

void makeNoiseTexture() {
  for (int i = 0; i < NOISE_TEXELS; ++i) noiseTexture[i] = static_cast<uint8_t>(nextRandom());
  // Three in-place passes: the left neighbour is already smoothed, the right and lower ones not
  // yet (except where the lower one wraps round to the first row). The sum wraps at 256.
  for (int pass = 0; pass < 3; ++pass) {
    for (int i = 0; i < NOISE_TEXELS; ++i) {
      const unsigned sum = noiseTexture[i] + noiseTexture[(i + 1) & 0xFFFF] +
                           noiseTexture[(i - 1) & 0xFFFF] + noiseTexture[(i + 256) & 0xFFFF];
      noiseTexture[i] = static_cast<uint8_t>((sum & 0xFF) >> 2);
    }
  }
}
