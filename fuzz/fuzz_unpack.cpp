// Arbitrary packed images: the first two bytes give the destination's length in fours of bytes,
// the rest is the packed source. Both are allocated at exactly their size, so ASan stops
// unpackImage at any write past the destination or read past the source.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fx2d/unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t length = (static_cast<uint32_t>(data[0]) | data[1] << 8) * 4;  // up to 262,140
  std::vector<uint8_t> source(data + 2, data + size);  // exactly the source: ASan sees any overread
  std::vector<uint8_t> destination(length);
  unpackImage(source.data(), static_cast<uint32_t>(source.size()), destination.data(), length);
  return 0;
}
