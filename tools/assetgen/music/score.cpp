// Placeholder score: a quiet 220 Hz tone of the show's length, until the synthesizer lands.
#include <cmath>
#include <numbers>

#include "music.h"

namespace music {

std::vector<int16_t> renderScore() {
  const size_t frames = 6'560'000;  // ~148.8 s
  std::vector<int16_t> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const int16_t s = static_cast<int16_t>(std::lround(2000.0 * std::sin(2.0 * std::numbers::pi * 220.0 * i / 44100.0)));
    out[2 * i] = s;
    out[2 * i + 1] = s;
  }
  return out;
}

}  // namespace music
