// The show's music, made by the generator's synthesizer and encoded as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <vector>

namespace music {

// The rendered score: 44,100 Hz, 16-bit, stereo, interleaved (left, right).
std::vector<int16_t> renderScore();

// For measuring the mix: the lead alone and everything else, each mastered at the whole mix's
// gain less 6 dB (so that neither clips) and without the limiter.
struct Stems {
  std::vector<int16_t> lead, rest;
};
Stems renderStems();

// The score encoded as one Ogg Vorbis stream, as the bank stores it.
std::vector<uint8_t> encodeStream(const std::vector<int16_t>& samples);

}  // namespace music
