// A page with guard rows above and below it, for the raster tests: every filler must keep inside.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "base/page.h"
#include "base/tables.h"
#include "fx2d/drawstate.h"
#include "raster/polyjob.h"

// Gives the raster tests a private page to draw on and ways to read it back. SetUp fills guards
// and page with known values, then points the global draw state at the page; a test draws and
// inspects the pixels; TearDown checks the guards and restores the draw state. A derived SetUp
// must run this one first.
constexpr uint16_t GUARD = 0xA5A5;
constexpr uint16_t BACKGROUND = 0x1234;

struct GuardedPage {
  uint16_t above[2 * PAGE_WIDTH];
  Page page;
  uint16_t below[2 * PAGE_WIDTH];
};

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    buildReciprocalTable();
    for (uint16_t& g : frame.above) g = GUARD;
    for (uint16_t& g : frame.below) g = GUARD;
    clearPage(BACKGROUND);
    // Copied before the setters below run, so TearDown puts back the state the test found.
    saved = drawState;
    setTargetPage(&frame.page);
    setClipRect(0, 0, 319, 239);
    setDepthRange(-50000, 50000);
    setPerspective(0);
    for (int m = 0; m < 16; ++m) setMaterialMode(MODE_FLAT, m);
    drawState.materialIndex = 0;
    setColour(0xFFFF);
  }
  void TearDown() override {
    EXPECT_TRUE(guardsIntact()) << "a filler wrote outside the page";
    drawState = saved;
  }

  void clearPage(uint16_t c) {
    for (uint16_t& p : frame.page.pixels) p = c;
  }
  bool guardsIntact() const {
    for (uint16_t g : frame.above)
      if (g != GUARD) return false;
    for (uint16_t g : frame.below)
      if (g != GUARD) return false;
    return true;
  }
  // No range check: x equal to PAGE_WIDTH reads column 0 of the next row.
  uint16_t px(int x, int y) const { return frame.page.pixels[y * PAGE_WIDTH + x]; }

  // First and last column of row y that differ from the background, or {-1, -1} when none does.
  std::pair<int, int> rowExtent(int y, uint16_t background = BACKGROUND) const {
    // Gaps don't show: changed pixels at columns 3 and 9 alone give {3, 9}.
    int first = -1, last = -1;
    for (int x = 0; x < PAGE_WIDTH; ++x) {
      if (px(x, y) != background) {
        if (first < 0) first = x;
        last = x;
      }
    }
    return {first, last};
  }
  int changedPixels(uint16_t background = BACKGROUND) const {
    int n = 0;
    for (uint16_t p : frame.page.pixels) n += p != background;
    return n;
  }

  // TearDown doesn't reset polyJob, so a job outlives its test.
  static void setJob(JobVertex a, JobVertex b, JobVertex c) { polyJob = PolyJob{{a, b, c}}; }

  GuardedPage frame;
  DrawState saved;
};
