// Frame functions of the parts, in-process without prepared assets: the wipe of the loading
// snapshot in part 1, the black frame of part 10 once the show has ended, the logo's grey and the
// decaying flashes.
#include <gtest/gtest.h>

#include <cstring>

#include "audio/musicblock.h"
#include "base/pageutil.h"
#include "base/tables.h"
#include "script/demostate.h"
#include "script/framereads.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/timeline.h"

namespace {

Page page;
MusicBlock block;

uint16_t snapshotPixel(int i) { return static_cast<uint16_t>(0x8000 | (i * 7)); }

class PartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    buildCosineTable(cosineStorage);
    buildReciprocalTable();
    musicBlock = &block;
    block.position = 0;
    demoState.cue = 0;
    demoState.finished = 0;
    uint16_t* snap = demoState.snapshot.pixels;
    for (int i = 0; i < FRAME_COPY_BYTES / 2; ++i) snap[i] = snapshotPixel(i);
  }
};

TEST_F(PartsTest, Part1WipeCoversThePageWithTheSnapshotAndBlackBelowItThenShrinksAway) {
  constexpr int SNAPSHOT_ROWS = 236;
  demoState.part = 1;
  std::memset(page.pixels, 0x55, sizeof page.pixels);
  drawCurrentPart(&page);
  for (int i = 0; i < SNAPSHOT_ROWS * PAGE_WIDTH; ++i) ASSERT_EQ(page.pixels[i], snapshotPixel(i)) << i;
  for (int i = SNAPSHOT_ROWS * PAGE_WIDTH; i < PAGE_PIXELS; ++i) ASSERT_EQ(page.pixels[i], 0) << i;

  struct Case {
    uint32_t t;
    int covered;  // pixels of each 30-row band still showing the snapshot
  };
  const Case cases[] = {{32768, 9600 - 640}, {65535, 9600 - 640}, {3 * 32768, 9600 - 3 * 640}, {491520, 0}};
  for (const Case& c : cases) {
    block.position = c.t;
    drawCurrentPart(&page);
    for (int band = 0; band < 8; ++band) {
      const int first = band * 9600;
      for (int k = 0; k < c.covered; ++k) {
        const int i = first + k;
        const uint16_t want = i < SNAPSHOT_ROWS * PAGE_WIDTH ? snapshotPixel(i) : 0;
        ASSERT_EQ(page.pixels[i], want) << "t " << c.t << ", pixel " << i;
      }
      // The part shows through the rest of the band.
      EXPECT_NE(page.pixels[first + c.covered], snapshotPixel(first + c.covered)) << "t " << c.t << ", band " << band;
    }
  }
}

TEST_F(PartsTest, Part10OnceTheShowHasEndedLeavesTheFrameBlack) {
  std::memset(page.pixels, 0x55, sizeof page.pixels);
  demoState.part = 10;
  demoState.finished = 1;
  drawCurrentPart(&page);
  for (int i = 0; i < PAGE_PIXELS; ++i) ASSERT_EQ(page.pixels[i], 0) << i;
}

// Row p is part p: its script is the cue table's part p, and every part after the loading screen
// has the three functions.
TEST(PartRows, RowPIsPartP) {
  for (int p = 0; p < PART_COUNT; ++p) {
    const PartRow& row = partRows[p];
    EXPECT_EQ(&row.script, &partScripts[p]) << p;
    EXPECT_EQ(row.setUp == nullptr, p == 0) << p;
    EXPECT_NE(row.step, nullptr) << p;
    EXPECT_NE(row.frame, nullptr) << p;
  }
}

TEST(PartDrawing, LogoGreyIsClampedPerChannel) {
  const struct {
    int32_t k;
    uint16_t colour;
  } cases[] = {{-20, 0x0000}, {0, 0x0000}, {1, 0x0841}, {16, 0x8410}, {31, 0xFFDF}, {32, 0xFFFF}, {90, 0xFFFF}};
  for (const auto& c : cases) EXPECT_EQ(logoGrey(c.k), c.colour) << c.k;
}

TEST(PartDrawing, FlashesDecayFromTheirTopToNothingAfterTheirOrigin) {
  const struct {
    uint32_t t, origin;
    int shift;
    uint32_t top;
    uint16_t amount;
  } cases[] = {
      {3100000, 3100000, 10, 63, 0},  // not after the origin yet
      {3100001, 3100000, 10, 63, 63},
      {3100000 + 1024 * 10, 3100000, 10, 63, 53},
      {3100000 + 65536, 3100000, 10, 63, 0},
      {5000 + 1023, 5000, 10, 56, 56},
      {5000 + 57343, 5000, 10, 56, 1},
      {5000 + 57344, 5000, 10, 56, 0},
      {5000 + 256 * 55, 5000, 8, 56, 1},  // the fast flash of part 7
      {100, 5000, 10, 32, 0},
      {0xFFFFFFFFu, 0, 10, 32, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(flashAmount(c.t, c.origin, c.shift, c.top), c.amount) << c.t << " " << c.origin;
}

}  // namespace

// A part whose frames read the frame before reads, at its first frame, the last of a part that
// reads nothing earlier: so the frames a jump must draw reach back one part start at most.
TEST(PartReads, ThePartBeforeAPartThatReadsTheFrameBeforeReadsNothingEarlier) {
  for (int p = 1; p < PART_COUNT; ++p) {
    if (partRows[p].reads == READS_FRAME_BEFORE) {
      EXPECT_EQ(partRows[p - 1].reads, READS_NONE) << "part " << p;
    }
  }
}

TEST(PartReads, AFrameNotShownIsDrawnOnlyWhenAFrameShownLaterReadsIt) {
  const uint32_t end3 = partScripts[3].end, end5 = partScripts[5].end, end6 = partScripts[6].end;
  struct Case {
    int part;
    uint32_t t;
    int firstShown, lastShown;
    bool drawn;
  };
  const Case cases[] = {
      {3, end3 - 5000, 3, 3, true},   // part 3's frames feed its later frames
      {3, end3 - 5000, 3, 4, true},   // the frame shown may still be part 3's
      {3, end3 - 5000, 4, 4, false},  // nothing after part 3 reads them
      {3, end3 + 1, 4, 4, false},     // its last frame neither
      {5, end5 - 5000, 6, 6, false},  // part 6 reads only part 5's last frame
      {5, end5 + 1, 6, 6, true},      // which is this one: its step moves on to part 6
      {5, end5 + 1, 7, 7, false},     // unless the frame shown comes after part 6
      {6, end6 - 5000, 6, 7, true},   // part 6 reads the frame before
      {6, end6 + 1, 7, 7, false},     // its last frame, before part 7's shown frame
      {2, end3 - 5000, 2, 6, false},  // a part that reads nothing earlier
      {8, partScripts[8].end - 1, 8, 8, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frameReadLater(c.part, c.t, c.firstShown, c.lastShown), c.drawn)
        << "part " << c.part << " at " << c.t << ", shown by " << c.firstShown << ".." << c.lastShown;
  }
}
