// The rendered score as a WAV file, for listening and analysis (assetgen --wav FILE).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music {

// 16-bit stereo 44,100 Hz PCM WAV of interleaved samples; false if the file cannot be written.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace music

// Renders the score and writes it to path (exits with status 1 if it cannot be written).
void writeScoreWav(const std::string& path);

// The lead alone and everything else (music::renderStems) as DIR/lead.wav and DIR/rest.wav.
void writeStemWavs(const std::string& dir);
