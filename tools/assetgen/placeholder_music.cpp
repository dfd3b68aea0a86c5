// Temporary stand-in for the music until music/*.cpp exists: 148 s of silence, stored raw.
// CMake compiles it only while the music folder has no sources.
#include "music/music.h"

#include <cstddef>

namespace music {

std::vector<int16_t> renderScore() { return std::vector<int16_t>(std::size_t(44100) * 148 * 2, 0); }

std::vector<uint8_t> encodeStream(const std::vector<int16_t>&) { return {}; }

}  // namespace music
