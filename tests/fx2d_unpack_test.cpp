/*
 * Checks the image unpacker, the palette and texel copies, the key-frame expander and the scaling
 * pass against hand-worked values. Packed streams go through unpackGuarded, which unpacks between
 * guard bytes and hands back the middle, so one call checks both contents and bounds. The stream
 * cases are written by hand, while the round trip feeds packImage's output back through the same
 * helper. Some of the later tests place one sentinel element after the output instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fx2d/unpack.h"
#include "pack.h"  // the generator's packer, for the round trip

namespace {

using Buf = std::vector<uint8_t>;

// Unpacks into a buffer with guard bytes on both sides and checks that the guards survive.
Buf unpackGuarded(const Buf& stream, uint32_t length, uint32_t* result = nullptr) {
  Buf out(length + 32, 0xEE);
  const uint32_t r = unpackImage(stream.data(), static_cast<uint32_t>(stream.size()), out.data() + 16, length);
  if (result) *result = r;
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(out[i], 0xEE) << "written before the destination";
    EXPECT_EQ(out[16 + length + i], 0xEE) << "written past the length";
  }
  return Buf(out.begin() + 16, out.begin() + 16 + length);
}

// A code byte with its top bit set starts a run: the low seven bits plus one give the count, and
// the next byte is a step added that many times. Otherwise the code counts the separate steps that
// follow. So 0x83 0x05 gives 5, 10, 15, 20; 0x02 then adds 1 and 2 to reach 21 and 23, and after
// the end marker 23 fills the rest.
TEST(Fx2dUnpack, StreamCases) {
  struct Case {
    const char* what;
    Buf stream;
    uint32_t length;
    Buf want;
  } cases[] = {
      {"run, literal, end marker",
       {0x83, 0x05, 0x02, 0x01, 0x02, 0x00},
       8,
       {0x05, 0x0A, 0x0F, 0x14, 0x15, 0x17, 0x17, 0x17}},
      {"longest run",
       {0xFF, 0x01},
       130,
       [] {
         Buf b(130);
         // 0xFF asks for 128 steps of 1, so the values climb to 128 and hold there for the last
         // two bytes.
         for (int i = 0; i < 128; ++i) b[i] = uint8_t(i + 1);
         b[128] = b[129] = 128;
         return b;
       }()},
      {"run cut at the length", {0x85, 0x01, 0x02, 0x07, 0x07}, 4, {1, 2, 3, 4}},
      {"literal cut at the length", {0x05, 1, 1, 1, 1, 1}, 3, {1, 2, 3}},
      {"literal cut at the stream's end", {0x05, 1, 1}, 4, {1, 2, 2, 2}},
      {"run without its value byte", {0x81, 3, 0x90}, 4, {3, 6, 6, 6}},
      {"empty stream", {}, 3, {0, 0, 0}},
      {"shortest length", {0x82, 9}, 2, {9, 18}},
  };
  for (const Case& c : cases) {
    uint32_t result = 0;
    EXPECT_EQ(unpackGuarded(c.stream, c.length, &result), c.want) << c.what;
    EXPECT_EQ(result, c.length) << c.what;
  }
}

TEST(Fx2dUnpack, LengthBelowTwoWritesNothing) {
  const Buf stream = {0x83, 0x05};
  for (uint32_t length : {0u, 1u}) {
    Buf out(4, 0xEE);
    EXPECT_EQ(unpackImage(stream.data(), 2, out.data(), length), 0u);
    EXPECT_EQ(out, Buf(4, 0xEE));
  }
}

// The old 0xAB must not show through: one literal step gives 4, and the positions after it count
// as steps of zero, so they repeat 4 instead of becoming 0.
TEST(Fx2dUnpack, BytesTheStreamDoesNotReachAreZeroWhateverWasThere) {
  const Buf stream = {0x01, 0x04, 0x00};
  Buf out(5, 0xAB);
  unpackImage(stream.data(), 3, out.data(), 5);
  EXPECT_EQ(out, (Buf{4, 4, 4, 4, 4}));
}

TEST(Fx2dUnpack, RoundTripsTheGeneratorsPacker) {
  Buf ramp(65536), noisy(5000), mixed;
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(i * 3 / 7);
  uint32_t seed = 99;
  for (auto& b : noisy) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  // Solid stretches of 0 to 297 bytes alternate with 0 to 12 varying ones, so stretches longer
  // than the 128 steps of one run code occur, and so do empty ones.
  for (int block = 0; block < 60; ++block) {
    mixed.insert(mixed.end(), size_t(block * 11 % 300), uint8_t(block * 5));
    for (int k = 0; k < block % 13; ++k) mixed.push_back(uint8_t(k * 31 + block));
  }
  for (const Buf& image : {Buf{1, 2}, Buf(1000, 77), ramp, noisy, mixed}) {
    const Buf stream = packImage(image);
    EXPECT_EQ(unpackGuarded(stream, static_cast<uint32_t>(image.size())), image) << image.size() << " bytes";
  }
}

TEST(Fx2dUnpack, ExpandIndexedAndCopyTexels) {
  std::vector<uint8_t> index(65536);
  std::vector<uint16_t> palette(256), texture(65536 + 1, 0xEEEE), copy(65536 + 1, 0xEEEE);
  for (int i = 0; i < 65536; ++i) index[i] = uint8_t(i * 7 + i / 256);
  // Each index gets a different colour, so a wrong index cannot pass by chance.
  for (int i = 0; i < 256; ++i) palette[i] = uint16_t(i * 0x0101 ^ 0x5A5A);
  expandIndexed(index.data(), palette.data(), texture.data());
  for (int i = 0; i < 65536; i += 97) EXPECT_EQ(texture[i], palette[index[i]]);
  EXPECT_EQ(texture[65535], palette[index[65535]]);
  EXPECT_EQ(texture[65536], 0xEEEE);
  copyTexels(texture.data(), copy.data(), 65536);
  EXPECT_EQ(copy, texture);
}

// A key of n vertices from (x, y, z) values, little-endian, with the unused fourth value set.
Buf key(std::initializer_list<int16_t> xyz) {
  Buf b;
  int i = 0;
  for (int16_t v : xyz) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(uint16_t(v) >> 8));
    if (++i % 3 == 0) {
      b.push_back(0x7F);
      b.push_back(0x7F);
    }
  }
  return b;
}

TEST(Fx2dUnpack, KeyFramesStepLinearlyAndCycleBackToTheFirstKey) {
  const Buf k1 = key({0, 16, -5, 100, 0, 0}), k2 = key({16, 0, 7, 100, 0, 0});
  const uint8_t* keys[2] = {k1.data(), k2.data()};
  std::vector<int16_t> table(2 * 16 * 2 * 3 + 1, 12345);
  expandKeyFrames(keys, 2, 2, 16, table.data());
  // The table runs by frame, then vertex, then coordinate: frame 16 of vertex 0 starts at element
  // 16 * 2 * 3 = 96.
  auto at = [&](int frame, int vertex, int coord) { return table[(frame * 2 + vertex) * 3 + coord]; };
  for (int f = 0; f < 16; ++f) {
    EXPECT_EQ(at(f, 0, 0), f);            // 0 -> 16
    EXPECT_EQ(at(f, 0, 1), 16 - f);       // 16 -> 0
    EXPECT_EQ(at(16 + f, 0, 0), 16 - f);  // back from key 2 to key 1
    EXPECT_EQ(at(f, 1, 0), 100);
  }
  // -5 -> 7 in 16 frames: step 3072 / 16 = 192, values (-1280 + 192 f) >> 8 with an arithmetic shift.
  for (int f = 0; f < 16; ++f) EXPECT_EQ(at(f, 0, 2), (-1280 + 192 * f) >> 8) << f;
  EXPECT_EQ(at(0, 0, 2), -5);
  EXPECT_EQ(at(15, 0, 2), 6);
  EXPECT_EQ(table.back(), 12345);
}

TEST(Fx2dUnpack, TruncatingStepDivision) {
  const Buf k1 = key({0, 0, 0}), k2 = key({-1, 1, 0});
  const uint8_t* keys[2] = {k1.data(), k2.data()};
  std::vector<int16_t> table(2 * 3 * 3);
  expandKeyFrames(keys, 2, 1, 3, table.data());
  // step -256 / 3 = -85 (toward zero): -85 >> 8 = -1, -170 >> 8 = -1; and 85, 170 >> 8 = 0.
  EXPECT_EQ((std::vector<int16_t>{table[0], table[3], table[6]}), (std::vector<int16_t>{0, -1, -1}));
  EXPECT_EQ((std::vector<int16_t>{table[1], table[4], table[7]}), (std::vector<int16_t>{0, 0, 0}));
}

TEST(Fx2dUnpack, ScalePass) {
  // Each coordinate is multiplied, shifted right, then offset for its axis: 64 * 25 >> 6 is 25,
  // and z adds 1055 to give 1080.
  std::vector<int16_t> v = {64, 64, 64, -64, 100, -100};
  scaleFrames(v.data(), 2, 25, 6, 0, 0, 1055);
  EXPECT_EQ(v, (std::vector<int16_t>{25, 25, 1080, -25, 39, 1055 - 40}));  // -2500 >> 6 = -40
  std::vector<int16_t> w = {256, 256, 256};
  scaleFrames(w.data(), 1, 31, 8, 0, -130, 70);
  EXPECT_EQ(w, (std::vector<int16_t>{31, -99, 101}));
  std::vector<int16_t> big = {32767, -32768, 1000};
  scaleFrames(big.data(), 1, 75, 5, 0, 0, 0);
  // The shifted products no longer fit 16 bits and wrap: 76797 becomes 11261 and -76800 becomes
  // -11264.
  EXPECT_EQ(big, (std::vector<int16_t>{int16_t(32767 * 75 >> 5), int16_t(-32768 * 75 >> 5), 2343}));
}

}  // namespace
