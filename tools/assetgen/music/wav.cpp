// WAV writer: the canonical 44-byte header, little-endian, then the samples.
#include "wav.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "music.h"

namespace music {

namespace {
// Low byte first; bits above the sixteenth are dropped, so 0x1234 is appended as 34 12.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
}  // namespace

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
  // The size counts single values of both channels: one second is 88,200 values, 176,400 bytes.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // RIFF counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 2);  // stereo
  put32(b, 44100);
  put32(b, 44100 * 4);  // bytes per second
  put16(b, 4);          // bytes per frame
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, dataBytes);
  // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE, stored as FE FF.
  for (int16_t s : samples) put16(b, static_cast<uint16_t>(s));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // fclose stands first so that the file is closed even after a short write; it also reports
  // buffered data that failed to reach the disk.
  return std::fclose(f) == 0 && ok;
}

}  // namespace music

void writeScoreWav(const std::string& path) {
  if (!music::writeWav(path, music::renderScore())) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void writeStemWavs(const std::string& dir) {
  const music::Stems stems = music::renderStems();
  // The pairs hold pointers into stems, which spares copying the sample vectors.
  for (const auto& [name, samples] : {std::pair{"/lead.wav", &stems.lead}, std::pair{"/rest.wav", &stems.rest}}) {
    if (!music::writeWav(dir + name, *samples)) {
      std::fprintf(stderr, "assetgen: cannot write %s%s\n", dir.c_str(), name);
      std::exit(1);
    }
  }
}
