// Palettes and index images of the textures, pictures and panorama: each colour image is
// made once and reduced to its palette; both halves come from the same reduction.
#include <map>
#include <stdexcept>

#include "art/art.h"
#include "art/makers.h"

namespace art {
namespace {

// Slots 0..5 textures, 6..12 pictures, 13 the panorama.
const Reduced& reduced(int slot) {
  static std::map<int, Reduced> cache;
  auto it = cache.find(slot);
  if (it != cache.end()) return it->second;
  if (slot < 0 || slot > 13) throw std::out_of_range("palette slot");
  Canvas c = slot < 6 ? makeTexture(slot) : slot < 13 ? makePicture(slot) : makePanorama();
  return cache.emplace(slot, reduce(c, slot < 6 ? 0.6 : 0.85)).first->second;
}

}  // namespace

Palette palette(int slot) { return reduced(slot).palette; }

Indexed textureIndex(int k) {
  if (k < 0 || k > 5) throw std::out_of_range("texture");
  return reduced(k).image;
}

Indexed picture(int k) {
  if (k < 6 || k > 12) throw std::out_of_range("picture");
  return reduced(k).image;
}

Indexed panorama() { return reduced(13).image; }

}  // namespace art
