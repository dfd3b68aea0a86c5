// The reference decode for the music tests: a whole stream decoded straight through with the
// PC's integer decoder, from memory.
#pragma once

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace audio_reference {

struct Source {
  const std::vector<uint8_t>* bytes;
  size_t at;
};
inline size_t readSource(void* out, size_t size, size_t count, void* p) {
  Source& s = *static_cast<Source*>(p);
  size_t n = size ? std::min(count, (s.bytes->size() - s.at) / size) : 0;
  std::memcpy(out, s.bytes->data() + s.at, n * size);
  s.at += n * size;
  return n;
}

// The whole stream decoded straight through, as the reference.
inline std::vector<int16_t> decodeAll(const std::vector<uint8_t>& bytes) {
  Source src{&bytes, 0};
  OggVorbis_File vf;
  ov_callbacks cb = {readSource, nullptr, nullptr, nullptr};
  std::vector<int16_t> out;
  if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) return out;
  char buf[4096];
  int bitstream = 0;
  for (long n; (n = ov_read(&vf, buf, sizeof buf, &bitstream)) > 0;) {
    const int16_t* s = reinterpret_cast<const int16_t*>(buf);
    out.insert(out.end(), s, s + n / 2);
  }
  ov_clear(&vf);
  return out;
}

}  // namespace audio_reference

using audio_reference::decodeAll;
