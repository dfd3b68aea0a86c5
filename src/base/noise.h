// The 256x256 noise texture: random bytes smoothed to 0..63. Texel (u, v) is noiseTexture[v * 256 + u].
#pragma once

#include <cstdint>

constexpr int NOISE_TEXELS = 256 * 256;

extern uint8_t noiseTexture[NOISE_TEXELS];

// Fills the texture from the random generator and smooths it; start-up seeds the generator first.
void makeNoiseTexture();
