// How start-up builds each vertex-animation table from the bank's key frames: keyCount keys of
// `vertices` (x, y, z) values, each key blended into the next over framesPerStep frames, then
// every value scaled as v * multiplier >> shift and moved by the offset. The show's tables
// (fx2d/assets.h) are sized and built from these records, and the generator makes the keys
// with the same ones (tools/assetgen), so each number is written here alone.
#pragma once

#include <cstdint>

struct AnimRecipe {
  const char* keys;  // the key table's name in fx2d/banklist.def
  int32_t vertices, keyCount, framesPerStep;
  int32_t multiplier, shift, offsetX, offsetY, offsetZ;
  constexpr int32_t frames() const { return keyCount * framesPerStep; }
  constexpr int32_t values() const { return frames() * vertices * 3; }
};

namespace animrecipe {
constexpr AnimRecipe PART1 = {"bankKeysPart1", 194, 2, 40, 3, 2, 0, 0, 0};
constexpr AnimRecipe PART2 = {"bankKeysPart2", 791, 2, 18, 5, 5, 0, 0, 0};
constexpr AnimRecipe PART4_BODY = {"bankKeysPart4Body", 331, 4, 16, 3, 5, 0, 0, 0};
constexpr AnimRecipe PART4A = {"bankKeysPart4A", 35, 2, 24, 3, 5, 0, 0, 0};
constexpr AnimRecipe PART4B = {"bankKeysPart4B", 20, 2, 40, 31, 8, 0, -130, 70};
constexpr AnimRecipe PART4C = {"bankKeysPart4C", 20, 2, 40, 31, 8, 0, -130, 70};
constexpr AnimRecipe PART5 = {"bankKeysPart5", 1026, 4, 12, 75, 5, 0, 0, 0};
constexpr AnimRecipe PART7 = {"bankKeysPart7", 114, 4, 16, 25, 6, 0, 0, 1055};
constexpr AnimRecipe PART8 = {"bankKeysPart8", 1202, 3, 40, 5, 2, 0, 0, 0};
// Every table, in the order start-up builds them.
constexpr AnimRecipe ALL[] = {PART7, PART4_BODY, PART4A, PART4B, PART4C, PART1, PART8, PART5, PART2};
}  // namespace animrecipe
