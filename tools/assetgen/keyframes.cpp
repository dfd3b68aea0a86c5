#include <cmath>
#include <stdexcept>

#include "geometry.h"

Bytes keyFrameBytes(const KeyFrame& key) {
  Bytes out;
  for (const auto& v : key) {
    putLE16(out, uint16_t(v[0]));
    putLE16(out, uint16_t(v[1]));
    putLE16(out, uint16_t(v[2]));
    putLE16(out, 0);
  }
  return out;
}

KeyFrame keyFrameFor(const std::vector<GenVertex>& positions, const KeyScale& scale) {
  double factor = double(scale.mul) / double(1 << scale.shift);
  auto value = [&](double p, double add) {
    double k = std::nearbyint((p - add) / factor);
    if (k < -32768 || k > 32767) throw std::runtime_error("key frame value outside 16 bits");
    return int16_t(k);
  };
  KeyFrame key;
  for (const GenVertex& v : positions)
    key.push_back({value(v.x, scale.addX), value(v.y, scale.addY), value(v.z, scale.addZ)});
  return key;
}
