#include <utility>
#include <vector>

#include "raster/flatfill.h"
#include "raster_fixture.h"

namespace {

using Extent = std::pair<int, int>;
constexpr Extent NONE{-1, -1};

struct Tri {
  int32_t w[6];  // x0 y0 x1 y1 x2 y2
};

using Filler = void (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*);
void fill(Filler f, Tri& t) { f(&t.w[0], &t.w[1], &t.w[2], &t.w[3], &t.w[4], &t.w[5]); }

class FlatFill : public RasterTest {};

// Rows and span ends of the shared walk, worked out by hand from the 24.8 edges.
TEST_F(FlatFill, RowsAndSpanEnds) {
  struct Row {
    int y;
    Extent span;
  };
  struct Case {
    Tri tri;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      // Flat top: left edge steps 127, right edge -128 per row; the bottom row 20 stays empty.
      {{{10, 10, 20, 10, 15, 20}}, {{9, NONE}, {10, {10, 20}}, {11, {10, 20}}, {19, {14, 16}}, {20, NONE}}},
      // Right angle at the origin: row 0 is 0..10, row 9 keeps the two edges one pixel apart.
      {{{0, 0, 10, 0, 0, 10}}, {{0, {0, 10}}, {9, {0, 1}}, {10, NONE}}},
      // Corners in any order: the top row of a pointed triangle is the single top pixel.
      {{{0, 10, 10, 0, 20, 10}}, {{0, {10, 10}}, {1, {9, 11}}, {9, {1, 19}}, {10, NONE}}},
      // Middle corner on the left: the left edge restarts there.
      {{{50, 0, 10, 5, 60, 10}}, {{0, {50, 50}}, {5, {10, 55}}, {9, {50, 59}}, {10, NONE}}},
  };
  for (const Case& c : cases) {
    clearPage(BACKGROUND);
    Tri t = c.tri;
    fill(fillFlat, t);
    for (const Row& r : c.rows) EXPECT_EQ(rowExtent(r.y), r.span) << "row " << r.y << " of " << c.tri.w[0];
  }
}

TEST_F(FlatFill, DegenerateTriangles) {
  // All corners on one pixel: the shared walk draws nothing, the OR walk the pixel itself.
  Tri t{{5, 5, 5, 5, 5, 5}};
  fill(fillFlat, t);
  EXPECT_EQ(changedPixels(), 0);
  clearPage(0);
  t = Tri{{5, 5, 5, 5, 5, 5}};
  fill(fillFlatOr, t);
  EXPECT_EQ(changedPixels(0), 1);
  EXPECT_EQ(px(5, 5), 0xFFFF);
  // One row: the OR walk fills between the first two corners, whatever the third.
  clearPage(0);
  t = Tri{{30, 7, 20, 7, 90, 7}};
  fill(fillFlatOr, t);
  EXPECT_EQ(rowExtent(7, 0), Extent(20, 30));
  EXPECT_EQ(changedPixels(0), 11);
}

TEST_F(FlatFill, JobIsSortedAndLeftIn248) {
  // Three compare-and-swaps, equal rows keep their order; every word ends as value * 256 + 128.
  Tri t{{15, 20, 10, 10, 20, 10}};
  fill(fillFlat, t);
  const int32_t sorted[6] = {10, 10, 20, 10, 15, 20};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t.w[i], sorted[i] * 256 + 128) << "word " << i;
  // So is a job the clipped walk draws, even with rows off the page.
  Tri c{{0, 100, 300, -100, 0, -100}};
  fill(fillFlatClipped, c);
  const int32_t clipped[6] = {300, -100, 0, -100, 0, 100};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c.w[i], clipped[i] * 256 + 128) << "word " << i;
}

TEST_F(FlatFill, OrWalkStepsEdgesBeforeEachRow) {
  // Upper half of the OR walk: row y shows what the shared walk draws on row y + 1.
  Tri a{{10, 0, 0, 10, 20, 10}};
  fill(fillFlat, a);
  Extent shared[10];
  for (int y = 0; y < 10; ++y) shared[y] = rowExtent(y);
  clearPage(BACKGROUND);
  Tri b{{10, 0, 0, 10, 20, 10}};
  fill(fillFlatOr, b);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(rowExtent(y), shared[y + 1]) << "row " << y;
  EXPECT_EQ(rowExtent(0), Extent(9, 11));
}

TEST_F(FlatFill, OrLowerHalfDrawsAtLeastOnePixel) {
  // On row 212 of this sliver the short edge has crossed to column 99, left of the long edge's 100:
  // the OR walk still draws the long edge's pixel there.
  Tri t{{100, 0, 101, 20, 100, 213}};
  clearPage(0);
  fill(fillFlatOr, t);
  EXPECT_EQ(rowExtent(212, 0), Extent(100, 100));
  for (int y = 0; y < 213; ++y) EXPECT_NE(rowExtent(y, 0).first, -1) << "row " << y;
  EXPECT_EQ(rowExtent(213, 0), NONE);
}

TEST_F(FlatFill, OrCombinesColours) {
  clearPage(0);
  setColour(0x001F);
  Tri a{{0, 0, 100, 0, 0, 100}};
  fill(fillFlatOr, a);
  setColour(0xF800);
  Tri b{{0, 0, 100, 0, 100, 100}};
  fill(fillFlatOr, b);
  EXPECT_EQ(px(60, 10), 0xF81F);
  EXPECT_EQ(px(5, 80), 0x001F);
  EXPECT_EQ(px(90, 80), 0xF800);
}

TEST_F(FlatFill, ClippedRowsAndSpans) {
  // Rows -100..100: only rows 0..99 land on the page.
  Tri t{{0, -100, 300, -100, 0, 100}};
  fill(fillFlatClipped, t);
  EXPECT_NE(rowExtent(0).first, -1);
  EXPECT_NE(rowExtent(99).first, -1);
  EXPECT_EQ(rowExtent(100), NONE);
  // The page part equals the unclipped walk of the same triangle shifted: row 0 is row 100 of it.
  Tri s{{0, 0, 300, 0, 0, 200}};
  Extent row0 = rowExtent(0);
  clearPage(BACKGROUND);
  fill(fillFlat, s);
  EXPECT_EQ(rowExtent(100), row0);

  // A span from column -3 to 2 fills columns 0..2.
  clearPage(BACKGROUND);
  Tri l{{-3, 10, 2, 10, -3, 11}};
  fill(fillFlatClipped, l);
  EXPECT_EQ(rowExtent(10), Extent(0, 2));
  EXPECT_EQ(px(319, 9), BACKGROUND);
  // Spans beyond either side are dropped, those reaching over the right side cut at 319.
  clearPage(BACKGROUND);
  Tri r{{310, 0, 400, 0, 310, 5}};
  fill(fillFlatClipped, r);
  EXPECT_EQ(rowExtent(0), Extent(310, 319));
  EXPECT_EQ(px(0, 1), BACKGROUND);
  clearPage(BACKGROUND);
  Tri off{{-50, 0, -10, 0, -30, 20}};
  fill(fillFlatClipped, off);
  Tri offOr{{330, 0, 400, 0, 350, 20}};
  fill(fillFlatOrClipped, offOr);
  EXPECT_EQ(changedPixels(), 0);
}

TEST_F(FlatFill, TallTrianglesKeepExactSlopes) {
  // 4200 rows, beyond the reciprocal table: the long edge moves exactly one column per row, so row y
  // of the page ends at column y (a truncated reciprocal would have it lag by over 150 columns).
  for (Filler f : {fillFlatClipped, fillFlatOrClipped}) {
    clearPage(BACKGROUND);
    Tri t{{-4000, -4000, -4000, 200, 200, 200}};
    fill(f, t);
    for (int y = 0; y < 200; ++y) ASSERT_EQ(rowExtent(y).second, f == fillFlatClipped ? y : y + 1) << "row " << y;
  }
}

TEST_F(FlatFill, UnclippedFillersSendOffPageCornersToTheClippedWalk) {
  Tri a{{-40, -30, 400, 120, 100, 300}};
  fill(fillFlat, a);
  const int drawn = changedPixels();
  EXPECT_GT(drawn, 0);
  clearPage(BACKGROUND);
  Tri b{{-40, -30, 400, 120, 100, 300}};
  fill(fillFlatClipped, b);
  EXPECT_EQ(changedPixels(), drawn);
  clearPage(BACKGROUND);
  Tri c{{-40, -30, 400, 120, 100, 300}};
  fill(fillFlatOr, c);
  EXPECT_GT(changedPixels(), 0);
}

// On-page triangles whose left edge runs down to column 0: the slopes round down, so the left end
// of a span can reach -1. It is clamped at 0; it never wraps to the end of the row above.
TEST_F(FlatFill, ALeftEdgeDownToColumnZeroStaysInItsRow) {
  const Tri cases[] = {
      {{1, 0, 319, 97, 0, 194}},  // a span at row 193 would start at -1 and set (319, 192)
      {{3, 0, 300, 50, 0, 239}},
      {{0, 0, 319, 239, 2, 120}},
  };
  const struct { Filler plain, clipped; } pairs[] = {{fillFlat, fillFlatClipped}, {fillFlatOr, fillFlatOrClipped}};
  for (const auto& f : pairs) {
    for (const Tri& c : cases) {
      clearPage(BACKGROUND);
      Tri t = c;
      fill(f.clipped, t);
      const std::vector<uint16_t> want(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
      clearPage(BACKGROUND);
      t = c;
      fill(f.plain, t);
      EXPECT_EQ(std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS), want)
          << "corners " << c.w[0] << "," << c.w[1] << " " << c.w[2] << "," << c.w[3] << " " << c.w[4] << "," << c.w[5];
    }
  }
  clearPage(BACKGROUND);
  Tri t{{1, 0, 319, 97, 0, 194}};
  fill(fillFlat, t);
  EXPECT_EQ(px(319, 192), BACKGROUND);
  EXPECT_EQ(rowExtent(193).first, 0);
}

// Moving a triangle eight columns right moves its 24.8 edges by exactly eight pixels, so the
// unclipped fillers must draw the same rows there, except that where a span starts left of column 0
// only the pixels on the page are drawn. (The OR walk draws a span whose right end lies left of its
// left end as its first pixel, also at column 0: the clamp at the page's edge comes after that.)
TEST_F(FlatFill, UnclippedFillersDrawTheSamePixelsEightColumnsRight) {
  const Tri cases[] = {
      {{2, 69, 0, 18, 0, 231}},  // OR: rows 229 and 230 are spans 0..-1, one pixel each
      {{3, 0, 300, 50, 0, 239}},
      {{10, 5, 0, 120, 7, 230}},
  };
  for (Filler f : {fillFlat, fillFlatOr}) {
    for (const Tri& c : cases) {
      clearPage(BACKGROUND);
      Tri t = c;
      fill(f, t);
      const std::vector<uint16_t> here(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
      clearPage(BACKGROUND);
      t = Tri{{c.w[0] + 8, c.w[1], c.w[2] + 8, c.w[3], c.w[4] + 8, c.w[5]}};
      fill(f, t);
      for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x + 8 < PAGE_WIDTH; ++x)
          ASSERT_EQ(here[y * PAGE_WIDTH + x], px(x + 8, y))
              << (f == fillFlat ? "fillFlat" : "fillFlatOr") << " corners " << c.w[0] << "," << c.w[1] << " " << c.w[2]
              << "," << c.w[3] << " " << c.w[4] << "," << c.w[5] << ": pixel " << x << "," << y;
    }
  }
}

}  // namespace
