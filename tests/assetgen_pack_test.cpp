// The generator's image packer against the unpacking rules of the bank's packed images.
#include <gtest/gtest.h>

#include <algorithm>

#include "art/art.h"
#include "fx2d/bank.h"
#include "fx2d/unpack.h"
#include "pack.h"

namespace {

// The reader is given the original length as well as the stream, because packImage writes no end
// marker to stop at.
Bytes roundTrip(const Bytes& image) { return unpackImageReference(packImage(image), image.size()); }

TEST(AssetgenPack, ReferenceReaderFollowsTheStreamRules) {
  // Run of 4, literal of 2, end marker; the bytes never written stay 0 before the delta pass.
  Bytes stream = {0x83, 0x05, 0x02, 0x01, 0x02, 0x00};
  // 0x83 is 131, and 131 - 127 gives four copies of 5; 0x02 then takes the next two bytes as they
  // are. That leaves 5 5 5 5 1 2 0 0, and the running sum over it is 5, 10, 15, 20, 21, 23, 23,
  // 23.
  EXPECT_EQ(unpackImageReference(stream, 8), (Bytes{0x05, 0x0A, 0x0F, 0x14, 0x15, 0x17, 0x17, 0x17}));
}

TEST(AssetgenPack, RoundTripsImagesOfEveryKind) {
  Bytes flat(1000, 77);
  Bytes ramp(70000);
  // Neighbours differ by 0 or 1, also where the byte wraps from 255 to 0, so the differences
  // hardly ever form a run.
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i * 3 / 7);
  Bytes noisy(5000);
  uint32_t seed = 12345;
  for (auto& b : noisy) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  Bytes mixed;
  for (int block = 0; block < 50; ++block) {
    // Run lengths go from 0 up to 294, past the 128 one control byte can cover, with up to eight
    // uneven bytes between them.
    mixed.insert(mixed.end(), size_t(block * 7 % 300), uint8_t(block));
    for (int k = 0; k < block % 9; ++k) mixed.push_back(uint8_t(k * 31 + block));
  }
  for (const Bytes& image : {Bytes{}, Bytes{9}, Bytes{1, 2}, flat, ramp, noisy, mixed})
    EXPECT_EQ(roundTrip(image), image) << "image of " << image.size() << " bytes";
}

TEST(AssetgenPack, StreamEndsExactlyAtTheImageLength) {
  // Runs and literals at their longest (128 and 127) and every length around them.
  for (size_t n : {127u, 128u, 129u, 255u, 256u, 257u, 383u}) {
    Bytes same(n, 5), varying(n);
    // The differences of the squares are 0, 1, 3, 5 and so on, never two alike in a row, so this
    // image exercises literals while the flat one exercises runs.
    for (size_t i = 0; i < n; ++i) varying[i] = uint8_t(i * i);
    for (const Bytes& image : {same, varying}) {
      Bytes stream = packImage(image);
      size_t produced = 0, s = 0;
      while (s < stream.size()) {
        uint8_t ctl = stream[s];
        ASSERT_NE(ctl, 0);
        // Control 128 to 255 means 1 to 128 copies and takes two stream bytes; 1 to 127 means that
        // many literals after the control byte.
        produced += ctl >= 128 ? size_t(ctl - 127) : ctl;
        s += ctl >= 128 ? 2 : 1 + size_t(ctl);
      }
      EXPECT_EQ(s, stream.size());
      EXPECT_EQ(produced, n);
      EXPECT_EQ(roundTrip(image), image);
    }
  }
  // After the delta pass only the first byte is not 0; about 600 runs of 128 at two bytes each
  // come to roughly 1,200 bytes.
  EXPECT_LT(packImage(Bytes(76800, 3)).size(), 1300u);
}

// The show's own unpacking of every packed image of the bank gives back the generator's image.
TEST(AssetgenPack, ShowUnpacksTheBanksImagesExactly) {
  struct Case {
    const char* name;
    const BankAsset& asset;
    art::Indexed image;
  };
  const Case cases[] = {{"texture 0", bankTextureIndex[0], art::textureIndex(0)},
                        {"texture 3", bankTextureIndex[3], art::textureIndex(3)},
                        {"picture 6", bankPicture[6], art::picture(6)},
                        {"picture 7", bankPicture[7], art::picture(7)},
                        {"picture 8", bankPicture[8], art::picture(8)},
                        {"picture 9", bankPicture[9], art::picture(9)},
                        {"picture 10", bankPicture[10], art::picture(10)},
                        {"picture 11", bankPicture[11], art::picture(11)},
                        {"picture 12", bankPicture[12], art::picture(12)},
                        {"panorama", bankPanorama, art::panorama()}};
  for (const Case& c : cases) {
    Bytes out(c.image.pixels.size() + 16, 0xEE);
    uint32_t n = uint32_t(c.image.pixels.size());
    EXPECT_EQ(unpackImage(c.asset.data, c.asset.size, out.data(), n), n) << c.name;
    EXPECT_TRUE(std::equal(c.image.pixels.begin(), c.image.pixels.end(), out.begin())) << c.name;
    EXPECT_EQ(out[n], 0xEE) << c.name << ": written beyond its length";
  }
}

}  // namespace
