// Pins every asset of the bank: a change to any asset's bytes must be deliberate. After changing
// an asset on purpose, replace its line with the one this test prints.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bankfile.h"
#include "fx2d/bank.h"

namespace {

// Hashes the assets that banklist.def names and compares them with a table of expected values in
// both directions: a non-empty asset needs a matching pin, and a pin needs an asset. listedAssets
// turns the list into pairs of name and address; the test loads PINNED into a map and takes out
// each pin as its asset comes up, so whatever is left names nothing. The name text is the only
// link between the two sides, so the spelling the macros build must equal the spelling in the
// table. Mismatches print a finished table line from pinLine.
uint64_t fnv1a(const BankAsset& a) { return assetHash(a.data, a.size); }

// The order of the table has no effect, because the test looks pins up by name in a map.
struct Pinned {
  const char* name;  // as the list names it: "bankPanorama", "bankPalette[3]"
  uint64_t hash;
};

// Every asset of the bank's list, by the name its pin carries.
struct Listed {
  // An owned string, since the names of array elements are put together at run time.
  std::string name;
  // Points at the bank's own object, so the hash is taken over the real data.
  const BankAsset* asset;
};
// The .def file is included inside the function body, so each macro use in it becomes a push_back
// statement. An asset added to the list therefore turns up in the test without an edit here.
std::vector<Listed> listedAssets() {
  std::vector<Listed> all;
// #name yields the identifier as text and &name its address: BANK_ONE(bankPanorama) pushes
// {"bankPanorama", &bankPanorama}.
#define BANK_ONE(name) all.push_back({#name, &name});
// The stringized name and "[" join into one literal, so element 3 of bankPalette becomes
// "bankPalette[3]", exactly as the pins spell it. A count of 14 gives the indices 0 to 13.
#define BANK_ARRAY(name, count) \
  for (int i = 0; i < count; ++i) all.push_back({std::string(#name "[") + std::to_string(i) + "]", &name[i]});
#include "fx2d/banklist.def"
#undef BANK_ONE
#undef BANK_ARRAY
  return all;
}

// clang-format off
const Pinned PINNED[] = {
    // Pictures, text and ornaments (art).
    {"bankPalette[0]", 0x0fec0610fe0978bfull},
    {"bankPalette[1]", 0x3f731c6ff0382433ull},
    {"bankPalette[2]", 0xe620a41e75deced4ull},
    {"bankPalette[3]", 0xa2dbcf919f30f132ull},
    {"bankPalette[4]", 0x03a5bccd434896a1ull},
    {"bankPalette[5]", 0x348ab65b2234abc4ull},
    {"bankPalette[6]", 0x239af8a5c3f7ee0cull},
    {"bankPalette[7]", 0x409deaffd447efbaull},
    {"bankPalette[8]", 0x6d4b83a57d81ec62ull},
    {"bankPalette[9]", 0xc249b02666097bcbull},
    {"bankPalette[10]", 0x9ecf73a38e4bb590ull},
    {"bankPalette[11]", 0x7a924c02f083993eull},
    {"bankPalette[12]", 0x3d09f54cdc0f8770ull},
    {"bankPalette[13]", 0x46ff3d0f5b1e56c8ull},
    {"bankTextureIndex[0]", 0x3fe3e5894e74a57bull},
    {"bankTextureIndex[1]", 0x7760db35863a4a82ull},
    {"bankTextureIndex[2]", 0xf9e232cd7d3a566eull},
    {"bankTextureIndex[3]", 0xd5393bc07766d8d6ull},
    {"bankTextureIndex[4]", 0x902587e5df41644full},
    {"bankTextureIndex[5]", 0xf92c674885bba356ull},
    {"bankPicture[6]", 0xe8e030b0c90fb040ull},
    {"bankPicture[7]", 0x01d639fcd78e1433ull},
    {"bankPicture[8]", 0x0d7a2866910a5f6cull},
    {"bankPicture[9]", 0x0377a767f86bbb40ull},
    {"bankPicture[10]", 0xf84014e8fc516fccull},
    {"bankPicture[11]", 0xbed4f1a517050404ull},
    {"bankPicture[12]", 0x2979e097d68a1585ull},
    {"bankPanorama", 0x5d9de7ea5dab8e83ull},
    {"bankTickerImage", 0x777be5880fcbde02ull},
    {"bankTickerPalette", 0xb933b1197fd68381ull},
    {"bankLogoImage", 0xdebb1bc97b34a3eaull},
    {"bankLogoPalette", 0xb933b1197fd68381ull},
    {"bankCaptionImage", 0x78d256d9ce141962ull},
    {"bankCaptionPalette", 0x9ae2388ec07ba8f7ull},
    {"bankStripPalette", 0xb933b1197fd68381ull},
    {"bankStripImage", 0xf24e3fe2937b52f0ull},
    {"bankThinStripImage", 0x6a91b18acb164067ull},
    {"bankBandPicture", 0xf0ab3372ca4d2f85ull},
    {"bankBandPalette", 0xaae738a7799af98aull},
    {"bankLoadingMask", 0xe3fc3297a3dc52b5ull},
    // Geometry (meshes, face coordinates, key frames, camera paths, edge lists) and firmware.
    {"bankSlotMesh[0]", 0x2ae1ed0035c32d39ull},
    {"bankSlotMesh[1]", 0x31fe32bb251acc80ull},
    {"bankSlotMesh[2]", 0x97381ab9de84f571ull},
    {"bankSlotMesh[3]", 0xa1b529521e840161ull},
    {"bankSlotMesh[4]", 0xdfed4ecc8feba964ull},
    {"bankSlotMesh[5]", 0xf86e54f31c8897c6ull},
    {"bankSlotMesh[6]", 0xd05d0c54ab8dcce0ull},
    {"bankSlotMesh[7]", 0xf9dcb079eb47dedfull},
    {"bankSlotMesh[8]", 0xaddc02aeed026960ull},
    {"bankSlotMesh[9]", 0x13a86f66226b42caull},
    {"bankSlotMesh[10]", 0xef093af71d73c3b8ull},
    {"bankSlotMesh[11]", 0xa339191f60f2c8ffull},
    {"bankMesh6Second", 0x8a4c970cc62cc1eaull},
    {"bankMesh6Third", 0x2bc7df5695cc2c51ull},
    {"bankMesh10Second", 0x75848939becc10e0ull},
    {"bankFaceCoords0", 0xb1776bdab0a8c3f9ull},
    {"bankFaceCoords4", 0x377638d0b6529b79ull},
    {"bankFaceCoords5", 0x7f924375a6c5ef3dull},
    {"bankFaceCoords6First", 0xd8ddcc82dd0c4204ull},
    {"bankFaceCoords6Second", 0x0550c3618073a215ull},
    {"bankKeysPart7[0]", 0x57bbdf530f134e51ull},
    {"bankKeysPart7[1]", 0x6b166410db78079cull},
    {"bankKeysPart7[2]", 0x4bd22d3c5d667064ull},
    {"bankKeysPart7[3]", 0xa2d78a7a9ccc1320ull},
    {"bankKeysPart4Body[0]", 0x463277e84502fdeaull},
    {"bankKeysPart4Body[1]", 0x1c7395d08d26f498ull},
    {"bankKeysPart4Body[2]", 0xcfe21fb859993cb4ull},
    {"bankKeysPart4Body[3]", 0x1c958e722c48782aull},
    {"bankKeysPart4A[0]", 0x28134ee279726d9cull},
    {"bankKeysPart4A[1]", 0xa960010040ba4ec8ull},
    {"bankKeysPart4B[0]", 0x25512ede10f23a54ull},
    {"bankKeysPart4B[1]", 0x7350b6266f968c72ull},
    {"bankKeysPart4C[0]", 0xd495d149aaa02f11ull},
    {"bankKeysPart4C[1]", 0x92e3fbdbf1acb05dull},
    {"bankKeysPart1[0]", 0x8cc98031db72d2baull},
    {"bankKeysPart1[1]", 0xebaebea060f3ae5cull},
    {"bankKeysPart8[0]", 0xbf0e0acc021ff528ull},
    {"bankKeysPart8[1]", 0x3679478f423734ceull},
    {"bankKeysPart8[2]", 0x8ab1a8312ec57146ull},
    {"bankKeysPart5[0]", 0xbf5626c136928c42ull},
    {"bankKeysPart5[1]", 0x2671962456f8e2e0ull},
    {"bankKeysPart5[2]", 0x23e6f85be173df6eull},
    {"bankKeysPart5[3]", 0x8f49d80c19a58baeull},
    {"bankKeysPart2[0]", 0x1723f7b1b4cfef29ull},
    {"bankKeysPart2[1]", 0xbe31a485c294224dull},
    {"bankCameraPath[0]", 0x63f4a74e1b0d4144ull},
    {"bankCameraPath[1]", 0x981ccf8bda2477aaull},
    {"bankCameraPath[2]", 0x4c6ce7f2b62c6520ull},
    {"bankCameraPath[3]", 0x84dcdeef480afba2ull},
    {"bankCameraPath[4]", 0x4ab0aa2a9b56275cull},
    {"bankCameraPath[5]", 0x7c5af46cbe0f1b05ull},
    {"bankCameraPath[6]", 0xe52e34947f7ceaf4ull},
    {"bankCameraPath[7]", 0xac94419b23fcded0ull},
    {"bankCameraPath[8]", 0x61aba7f91e740c88ull},
    {"bankCameraPath[9]", 0x9d633920ab531a9eull},
    {"bankCameraPath[10]", 0x588aa9a40fc5c1a4ull},
    {"bankEdgeList5", 0x900e7f0238150ac1ull},
    {"bankEdgeList2", 0xb5b73a36f9d34575ull},
    {"bankFirmware", 0x715eed0dc96c409cull},
    // Music.
    {"bankMusicStream", 0x800ec763b99fa738ull},
};
// clang-format on

std::string pinLine(const std::string& name, uint64_t h) {
  // The fixed text and the 16 digits take 32 characters, which leaves 127 for the name beside the
  // terminator; snprintf would cut off a longer line.
  char line[160];
  // %016 keeps leading zeros, so a hash such as 0x0fec0610fe0978bf prints with all 16 digits, like
  // the table's entries.
  std::snprintf(line, sizeof line, "    {\"%s\", 0x%016" PRIx64 "ull},", name.c_str(), h);
  return line;
}

TEST(AssetHash, EveryAssetMatchesItsPinnedHash) {
  std::map<std::string, uint64_t> pins;
  // emplace leaves an existing entry alone and returns false in second, so a repeated name is
  // reported and the first pin stays in force.
  for (const Pinned& p : PINNED) EXPECT_TRUE(pins.emplace(p.name, p.hash).second) << p.name << " pinned twice";
  for (const Listed& l : listedAssets()) {
    const auto pin = pins.find(l.name);
    if (pin == pins.end()) {
      // Only the empty entries (pictures 0..5) go unpinned.
      EXPECT_EQ(l.asset->size, 0u) << "asset " << l.name << " has no pin; pin it with:\n"
                                   << pinLine(l.name, fnv1a(*l.asset));
      // There is no pin to compare with or erase, and using the end iterator below would be
      // undefined.
      continue;
    }
    const uint64_t h = fnv1a(*l.asset);
    EXPECT_EQ(h, pin->second) << "asset " << l.name << " changed; if on purpose, pin it with:\n" << pinLine(l.name, h);
    // Erased even after a mismatch, so a changed asset is not reported a second time below as an
    // unknown name. It comes after the last use of pin, which the erase invalidates. A non-empty
    // asset listed twice would find no pin the second time and fail.
    pins.erase(pin);
  }
  // Catches removals and renames: were bankEdgeList2 dropped from the list, its pin would still be
  // in the map here.
  for (const auto& [name, hash] : pins) ADD_FAILURE() << "pin " << name << " names no asset of the bank";
}

}  // namespace
