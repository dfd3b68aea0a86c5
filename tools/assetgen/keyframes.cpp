/*
 * Computes key frames by undoing start-up's scaling, and serialises them as four little-endian
 * 16-bit words per vertex.
 */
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

KeyFrame keyFrameFor(const std::vector<GenVertex>& positions, const AnimRecipe& recipe) {
  if (int(positions.size()) != recipe.vertices)
    throw std::runtime_error(std::string(recipe.keys) + ": " + std::to_string(positions.size()) + " positions, not " +
                             std::to_string(recipe.vertices));
  // With multiplier 3, shift 1 and offset 10, the factor is 1.5 and position 40 gives key value
  // 20.
  double factor = double(recipe.multiplier) / double(1 << recipe.shift);
  auto value = [&](double p, double add) {
    double k = std::nearbyint((p - add) / factor);
    // Throwing here prevents a silent wrap in the cast below.
    if (k < -32768 || k > 32767) throw std::runtime_error("key frame value outside 16 bits");
    return int16_t(k);
  };
  KeyFrame key;
  for (const GenVertex& v : positions)
    key.push_back({value(v.x, recipe.offsetX), value(v.y, recipe.offsetY), value(v.z, recipe.offsetZ)});
  return key;
}
