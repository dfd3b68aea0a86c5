// The loading screen: the opening picture's band, scan lines and progress bar, and the phase
// that steps with every checkpoint.
#include <gtest/gtest.h>

#include "base/tables.h"
#include "script/demostate.h"
#include "script/timeline.h"

namespace {

constexpr uint16_t DARK = 0x0002;
constexpr uint16_t BAR = 0xFF9F;

Page page;

uint16_t pixel(int x, int y) { return page.pixels[y * PAGE_WIDTH + x]; }

// Without prepared assets the picture and the overlay are black and slot 0 is empty, so
// what remains is the band, the scan lines, the bar and the caption (columns 16..100).
void drawAt(int checkpoint) {
  buildCosineTable(cosineStorage);
  demoState.loadProgress = checkpoint < 0 ? 0 : checkpoint > 319 ? 319 : checkpoint;
  demoState.panoramaColumn = static_cast<uint16_t>(demoState.loadProgress);
  demoState.shadePhase = 0;
  demoState.part = 0;
  drawCurrentPart(&page);
}

TEST(OpeningPart, BandAndScanLinesAreDark) {
  drawAt(0);
  for (int x : {0, 150, 319}) {
    for (int y = 125; y <= 184; ++y) EXPECT_EQ(pixel(x, y), DARK) << x << "," << y;
    for (int y = 0; y <= 236; y += 2) EXPECT_EQ(pixel(x, y), DARK) << x << "," << y;
    EXPECT_EQ(pixel(x, 123), 0) << x;
    EXPECT_EQ(pixel(x, 185), 0) << x;
    EXPECT_EQ(pixel(x, 238), 0) << x;
  }
}

TEST(OpeningPart, BarRunsFromColumn100ToTheCheckpointPlus100) {
  struct Case {
    int checkpoint;
    int lastColumn;
  };
  const Case cases[] = {{-5, 100}, {0, 100}, {1, 101}, {150, 250}, {219, 319}, {400, 319}};
  for (const Case& c : cases) {
    drawAt(c.checkpoint);
    for (int y = 160; y <= 167; ++y) {
      for (int x = 101; x <= c.lastColumn; ++x) {
        ASSERT_EQ(pixel(x, y), BAR) << c.checkpoint << ": " << x << "," << y;
      }
      if (c.lastColumn < 319) {
        EXPECT_EQ(pixel(c.lastColumn + 1, y), DARK) << c.checkpoint << ": row " << y;
      }
    }
    EXPECT_EQ(pixel(200, 159), DARK);
    EXPECT_EQ(pixel(200, 168), DARK);
  }
}

}  // namespace
