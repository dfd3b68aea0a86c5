#include "geometry.h"

Bytes cameraPathBytes(const std::vector<PathKey>& keys) {
  Bytes out;
  putLE32(out, uint32_t(keys.size()));
  for (const PathKey& k : keys)
    for (int32_t w : {k.px, k.py, k.pz, k.w, k.x, k.y, k.z}) putLE32(out, uint32_t(w));
  return out;
}

std::vector<std::vector<PathKey>> buildCameraPaths() {
  std::vector<std::vector<PathKey>> paths;
  for (int p = 0; p < 11; ++p) paths.push_back(std::vector<PathKey>(6, PathKey{0, 0, 0, 16384, 0, 0, 0}));
  return paths;
}
