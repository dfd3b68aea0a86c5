// The firmware's fixed arena for the decoder library: aligned blocks, reuse of freed space,
// realloc that keeps the contents, null when the span is used up, and reset to empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/arena.h"

namespace {

class ArenaTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> span = std::vector<uint8_t>(4096 + 3);
  Arena arena;
  void SetUp() override { arena.init(span.data() + 3, 4096); }  // an unaligned start
  bool inSpan(void* p, size_t bytes) {
    auto* b = static_cast<uint8_t*>(p);
    return b >= span.data() && b + bytes <= span.data() + span.size();
  }
};

TEST_F(ArenaTest, BlocksAreAlignedDisjointAndInsideTheSpan) {
  std::vector<uint8_t*> blocks;
  for (size_t bytes : {1, 7, 8, 13, 100, 0}) {
    auto* p = static_cast<uint8_t*>(arena.allocate(bytes));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_TRUE(inSpan(p, bytes));
    std::memset(p, 0xA5, bytes);
    for (uint8_t* q : blocks) EXPECT_NE(p, q);
    blocks.push_back(p);
  }
  EXPECT_GT(arena.highWater(), 129u);
}

TEST_F(ArenaTest, FreedBlocksAreReusedAndNeighboursMerge) {
  void* a = arena.allocate(100);
  void* b = arena.allocate(100);
  void* c = arena.allocate(100);
  arena.release(a);
  EXPECT_EQ(arena.allocate(50), a);  // first fit, split
  arena.release(a);
  arena.release(b);
  EXPECT_EQ(arena.allocate(200), a);  // a and b merged into one block
  const size_t high = arena.highWater();
  arena.release(c);
  arena.release(a);
  EXPECT_EQ(arena.allocate(300), a);  // everything free again: the same space, no growth
  EXPECT_EQ(arena.highWater(), high);
}

TEST_F(ArenaTest, ResizeKeepsTheContentsAndFullOrOversizedRequestsGetNull) {
  auto* p = static_cast<uint8_t*>(arena.resize(nullptr, 16));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 16; ++i) p[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(arena.resize(p, 12), p);
  auto* q = static_cast<uint8_t*>(arena.resize(p, 1000));
  ASSERT_NE(q, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(q[i], i);
  EXPECT_EQ(arena.resize(q, 5000), nullptr);  // too big: the old block stays
  EXPECT_EQ(q[15], 15);
  EXPECT_EQ(arena.allocate(4000), nullptr);
  EXPECT_EQ(arena.allocate(size_t{1} << 31), nullptr);
}

TEST_F(ArenaTest, ResetEmptiesTheArenaWhateverWasLeftAllocated) {
  void* first = arena.allocate(64);
  for (int i = 0; i < 20; ++i) arena.allocate(150);  // left allocated, as a leak would be
  EXPECT_EQ(arena.allocate(2000), nullptr);
  arena.reset();
  EXPECT_EQ(arena.allocate(64), first);
  EXPECT_NE(arena.allocate(3000), nullptr);
}

}  // namespace
