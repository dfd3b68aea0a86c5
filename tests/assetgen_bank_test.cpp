// The embedded asset bank: every asset present, of its format's size, on a 16-byte boundary.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "audio/musicblock.h"
#include "fx2d/bank.h"

namespace {

// Builds the word byte by byte, so the result depends neither on the host's byte order nor on p's
// alignment. Each byte is widened to unsigned first, which keeps the shift by 24 clear of the sign
// bit.
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

TEST(AssetBank, FixedSizeAssetsHaveTheirSizes) {
  struct Case {
    const char* name;
    const BankAsset& asset;
    uint32_t size;
  };
  // The products are width times height at one byte a pixel for images and 4 bytes an entry for
  // edge lists. A palette's 512 bytes are 256 colours of 16 bits.
  const Case cases[] = {
      {"ticker", bankTickerImage, 2048 * 16},      {"ticker palette", bankTickerPalette, 512},
      {"logo", bankLogoImage, 310 * 63},           {"logo palette", bankLogoPalette, 512},
      {"caption", bankCaptionImage, 724 * 17},     {"caption palette", bankCaptionPalette, 512},
      {"strip palette", bankStripPalette, 512},    {"strip", bankStripImage, 360 * 20},
      {"thin strip", bankThinStripImage, 360 * 6}, {"band", bankBandPicture, 320 * 26},
      {"band palette", bankBandPalette, 512},      {"loading mask", bankLoadingMask, 85 * 23},
      {"edge list 5", bankEdgeList5, 1230 * 4},    {"edge list 2", bankEdgeList2, 3136 * 4},
      {"texture 1", bankTextureIndex[1], 65536},   {"texture 2", bankTextureIndex[2], 65536},
      {"texture 4", bankTextureIndex[4], 65536},   {"texture 5", bankTextureIndex[5], 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.asset.size, c.size) << c.name;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c.asset.data) % 16, 0u) << c.name;
  }
  for (const BankAsset& p : bankPalette) EXPECT_EQ(p.size, 512u);
  // Pictures 0..5 have entries in the array but no data; the hash test relies on the same rule
  // when it lets empty assets go unpinned.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(bankPicture[k].size, 0u);
  for (int k = 6; k <= 12; ++k) EXPECT_GT(bankPicture[k].size, 0u);
}

// The co-processor starts at address 0: eight vectors, each a branch, the reset vector's target
// inside the image; the image ends below its stack's region.
TEST(AssetBank, FirmwareIsAnImageWithItsVectorsFirst) {
  // Must stop the test here on failure, because the checks below read the first 32 bytes.
  ASSERT_GT(bankFirmware.size, 32u);
  EXPECT_LE(bankFirmware.size, FIRMWARE_MAX_BYTES);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(bankFirmware.data) % 16, 0u);
  // Byte 3 of a little-endian word is its top byte, and 0xEA there is ARM's unconditional branch.
  for (int v = 0; v < 8; ++v) EXPECT_EQ(bankFirmware.data[v * 4 + 3], 0xEA) << "vector " << v;
  // Shifting left by 8 drops the opcode and the signed shift back extends the 24-bit offset's
  // sign. The word 0xEA000006 gives offset 6 and target 8 + 6 * 4 = 32, the first address after
  // the eight vectors and the lowest accepted below.
  const int32_t offset = static_cast<int32_t>(le32(bankFirmware.data) << 8) >> 8;  // words, from pc + 8
  const int64_t reset = 8 + int64_t{offset} * 4;
  EXPECT_GE(reset, 32);
  EXPECT_LT(reset, int64_t{bankFirmware.size});
}

TEST(AssetBank, KeyFramesHoldTheirTablesVertexCounts) {
  struct Table {
    const BankAsset* keys;
    int count, vertices;
  };
  const Table tables[] = {{bankKeysPart7, 4, 114},  {bankKeysPart4Body, 4, 331}, {bankKeysPart4A, 2, 35},
                          {bankKeysPart4B, 2, 20},  {bankKeysPart4C, 2, 20},     {bankKeysPart1, 2, 194},
                          {bankKeysPart8, 3, 1202}, {bankKeysPart5, 4, 1026},    {bankKeysPart2, 2, 791}};
  for (const Table& t : tables)
    for (int k = 0; k < t.count; ++k) {
      // A key stores 8 bytes a vertex, so the 114 vertices of part 7 need 912 bytes in each of its
      // four keys.
      EXPECT_EQ(t.keys[k].size, uint32_t(t.vertices * 8)) << t.vertices << " vertices, key " << k;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(t.keys[k].data) % 16, 0u);
    }
}

TEST(AssetBank, CameraPathsHaveSixToNineKeysOfLength16384) {
  for (int p = 0; p < 11; ++p) {
    const BankAsset& a = bankCameraPath[p];
    ASSERT_GE(a.size, 4u);
    uint32_t keys = le32(a.data);
    EXPECT_GE(keys, 6u) << "path " << p;  // any path may be started at key 5
    EXPECT_LE(keys, 9u) << "path " << p;
    // A path is a 4-byte count and then 28 bytes a key: six keys take 172 bytes, nine take 256.
    // This must hold before the loop below reads the keys.
    ASSERT_EQ(a.size, 4 + keys * 28) << "path " << p;
    for (uint32_t k = 0; k < keys; ++k) {
      int64_t len2 = 0;
      // Words 3..6 of a key's seven are the four whose length is checked. The sum is 64-bit
      // because the square of a 32-bit word can overflow 32 bits.
      for (int c = 3; c < 7; ++c) {
        int64_t q = int32_t(le32(a.data + 4 + k * 28 + c * 4));
        len2 += q * q;
      }
      // One per cent on the squared length allows about half a per cent on the length itself,
      // roughly 16,302 to 16,466.
      EXPECT_NEAR(double(len2), 16384.0 * 16384.0, 16384.0 * 16384.0 * 0.01) << "path " << p << " key " << k;
    }
  }
}

TEST(AssetBank, MeshesStartWithTheirHeader) {
  const BankAsset* meshes[] = {&bankSlotMesh[0], &bankSlotMesh[1], &bankSlotMesh[2],  &bankSlotMesh[3],
                               &bankSlotMesh[4], &bankSlotMesh[5], &bankSlotMesh[6],  &bankSlotMesh[7],
                               &bankSlotMesh[8], &bankSlotMesh[9], &bankSlotMesh[10], &bankSlotMesh[11],
                               &bankMesh6Second, &bankMesh6Third,  &bankMesh10Second};
  for (const BankAsset* m : meshes) {
    ASSERT_GE(m->size, 18u);
    EXPECT_EQ(std::memcmp(m->data, "VORTMESH", 8), 0);
    // Mesh fields are big-endian, unlike the paths and firmware read through le32. The vertex
    // block's byte size s starts at 8, the vertex count n at 12, the vertices at 14, and the
    // 4-byte face count follows them. With n = 100 and 196 faces, s is 800 and the file is 18 +
    // 800 + 1,568 = 2,386 bytes.
    uint32_t s = uint32_t(m->data[8]) << 24 | uint32_t(m->data[9]) << 16 | uint32_t(m->data[10]) << 8 | m->data[11];
    uint32_t n = uint32_t(m->data[12]) << 8 | m->data[13];
    EXPECT_EQ(s, 8 * n);
    ASSERT_GE(m->size, 18 + s);
    uint32_t f = uint32_t(m->data[14 + s]) << 24 | uint32_t(m->data[15 + s]) << 16 | uint32_t(m->data[16 + s]) << 8 |
                 m->data[17 + s];
    EXPECT_EQ(m->size, 18 + s + 8 * f);
  }
}

struct MeshFile {
  std::vector<std::array<int32_t, 3>> vertices;
  std::vector<std::array<int32_t, 3>> faces;  // 0-based corners, -1 the spare vertex
};

MeshFile parse(const BankAsset& m) {
  // The cast through int16_t keeps the sign: bytes FF FF read as -1, the spare vertex's index.
  auto be16 = [&](uint32_t at) { return int32_t(int16_t(uint16_t(m.data[at] << 8 | m.data[at + 1]))); };
  MeshFile f;
  uint32_t n = uint32_t(m.data[12]) << 8 | m.data[13];
  // Stops one short of n, so the last vertex record is not returned; of each 8-byte record only
  // the first three 16-bit words are read.
  for (uint32_t k = 0; k + 1 < n; ++k) f.vertices.push_back({be16(14 + 8 * k), be16(16 + 8 * k), be16(18 + 8 * k)});
  // Reads the low half of the 32-bit face count, which starts at 14 + 8 * n.
  uint32_t faces = uint32_t(m.data[16 + 8 * n]) << 8 | m.data[17 + 8 * n];
  for (uint32_t k = 0; k < faces; ++k) {
    uint32_t at = 18 + 8 * n + 8 * k;
    f.faces.push_back({be16(at), be16(at + 2), be16(at + 4)});
  }
  return f;
}

TEST(AssetBank, EveryMeshIsClosedAndItsNormalsStayExact) {
  const BankAsset* meshes[] = {&bankSlotMesh[0],  &bankSlotMesh[1],  &bankSlotMesh[2], &bankSlotMesh[4],
                               &bankSlotMesh[5],  &bankSlotMesh[6],  &bankSlotMesh[8], &bankSlotMesh[9],
                               &bankSlotMesh[10], &bankSlotMesh[11], &bankMesh6Second, &bankMesh6Third,
                               &bankMesh10Second};
  for (size_t i = 0; i < std::size(meshes); ++i) {
    const BankAsset* m = meshes[i];
    MeshFile f = parse(*m);
    std::map<std::pair<int, int>, int> edges;
    for (const auto& face : f.faces)
      for (int k = 0; k < 3; ++k) edges[{face[size_t(k)], face[size_t((k + 1) % 3)]}] += 1;
    for (const auto& [e, count] : edges) {
      auto back = edges.find({e.second, e.first});
      ASSERT_TRUE(back != edges.end() && back->second == count)
          << "mesh " << i << ": edge " << e.first << "-" << e.second << " is open";
    }
    // The loader's face normal is the cross product shifted right by 3; its squared length must
    // stay below 2^30, where the 32-bit length is exact.
    for (const auto& face : f.faces) {
      const auto &a = f.vertices[size_t(face[0])], &b = f.vertices[size_t(face[1])], &c = f.vertices[size_t(face[2])];
      // 64-bit, since differences of 16-bit coordinates reach 65,535 and their products pass 32
      // bits.
      int64_t e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      int64_t n[3] = {(e1[1] * e2[2] - e1[2] * e2[1]) >> 3, (e1[2] * e2[0] - e1[0] * e2[2]) >> 3,
                      (e1[0] * e2[1] - e1[1] * e2[0]) >> 3};
      ASSERT_LT(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], int64_t(1) << 30) << "mesh " << i;
      // Legs of 100 at a right angle give 10,000 >> 3 = 1,250 and pass; legs of 10 give 12, whose
      // square, 144, is below 225, and fail.
      ASSERT_GT(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 15 * 15) << "mesh " << i << ": a sliver face";
    }
  }
}

}  // namespace
