// Arbitrary camera-path assets and key frames: a path is built and evaluated at phases across
// its range; key frames are expanded into a table of exactly the size their counts give and
// scaled.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/tables.h"
#include "engine3d/transforms.h"
#include "fx2d/unpack.h"
#include "guardedpage.h"

namespace {
CameraPath path;
}

// The tables the code under test reads, built once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  buildReciprocalTable();
  buildCosineTable(cosineStorage);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  if (in.u8() & 1) {
    // A camera path: the asset's words, padded with zeros to the longest path.
    std::vector<int32_t> words(1 + 7 * MAX_PATH_KEYS, 0);
    std::memcpy(words.data(), data + 1, std::min(size - 1, words.size() * 4));
    buildCameraPath(words.data(), path);
    for (uint32_t phase = 0; phase < 2400; phase += 7) evaluateCameraPath(path, phase);
    return 0;
  }
  // Key frames: counts from the first bytes, the keys from the rest, each exactly its size.
  const int32_t keyCount = 1 + in.u8() % 4, vertices = 1 + in.u8() % 64, framesPerStep = 1 + in.u8() % 16;
  const int32_t multiplier = in.i32() % 4096, shift = in.u8() % 16;
  const int32_t ox = in.i32() % 65536, oy = in.i32() % 65536, oz = in.i32() % 65536;
  std::vector<std::vector<uint8_t>> keys(keyCount, std::vector<uint8_t>(vertices * 8));
  for (auto& k : keys)
    for (uint8_t& b : k) b = in.u8();
  std::vector<const uint8_t*> keyPointers;
  for (auto& k : keys) keyPointers.push_back(k.data());
  std::vector<int16_t> table(keyCount * framesPerStep * vertices * 3);
  expandKeyFrames(keyPointers.data(), keyCount, vertices, framesPerStep, table.data());
  scaleFrames(table.data(), keyCount * framesPerStep * vertices, multiplier, shift, ox, oy, oz);
  return 0;
}
