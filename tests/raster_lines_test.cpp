#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine3d/pipeline.h"
#include "engine3d/wireframe.h"
#include "raster/lines.h"
#include "raster_fixture.h"

namespace {

class Lines : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    for (int i = 0; i < 64; ++i) ramp[i] = static_cast<uint16_t>(0x100 + i);  // entry i shows as 0x100 + i
    setRamp(ramp);
  }
  // Gives the pixel value expected for an intensity step: step 63, the strongest, shows as 0x100 +
  // 63 = 0x13F.
  static uint16_t r(int i) { return static_cast<uint16_t>(0x100 + i); }
  uint16_t ramp[64];
};

struct Pixel {
  int x, y;
  uint16_t value;
};

// Compares the whole page, not just the listed pixels, so a stray pixel fails as surely as a
// missing one. If a position is listed twice, the later entry wins.
void expectOnly(const Lines& t, const GuardedPage& frame, const std::vector<Pixel>& pixels, const char* what) {
  std::vector<uint16_t> expected(PAGE_PIXELS, BACKGROUND);
  for (const Pixel& p : pixels) expected[p.y * PAGE_WIDTH + p.x] = p.value;
  for (int i = 0; i < PAGE_PIXELS; ++i)
    EXPECT_EQ(frame.page.pixels[i], expected[i]) << what << " at " << i % PAGE_WIDTH << "," << i / PAGE_WIDTH;
  (void)t;
}

TEST_F(Lines, AntiAliasedLineRules) {
  struct Case {
    const char* what;
    int32_t x0, y0, x1, y1;
    std::vector<Pixel> pixels;
  };
  auto r = Lines::r;
  // Where a step along the line writes two neighbouring pixels, their ramp indices add up to 63,
  // as in 32 + 31 or 48 + 15. A share of 0 is still stored as ramp entry 0, so the r(0) pixels
  // must be listed too. Vertical lines and single points write one pixel per row at 63.
  const Case cases[] = {
      {"one point", 5, 5, 5, 5, {{5, 5, r(63)}}},
      {"vertical: the first row is not drawn",
       5,
       5,
       5,
       9,
       {{5, 6, r(63)}, {5, 7, r(63)}, {5, 8, r(63)}, {5, 9, r(63)}}},
      {"vertical upward", 5, 9, 5, 7, {{5, 8, r(63)}, {5, 7, r(63)}}},
      {"horizontal: two rows of half intensity",
       10,
       20,
       13,
       20,
       {{10, 20, r(32)},
        {10, 21, r(31)},
        {11, 20, r(31)},
        {11, 21, r(32)},
        {12, 20, r(31)},
        {12, 21, r(32)},
        {13, 20, r(31)},
        {13, 21, r(32)}}},
      {"mostly horizontal, rising",
       0,
       10,
       8,
       6,
       {{0, 10, r(0)},
        {0, 11, r(63)},
        {1, 9, r(0)},
        {1, 10, r(63)},
        {2, 9, r(32)},
        {2, 10, r(31)},
        {3, 8, r(0)},
        {3, 9, r(63)},
        {4, 8, r(32)},
        {4, 9, r(31)},
        {5, 7, r(0)},
        {5, 8, r(63)},
        {6, 7, r(32)},
        {6, 8, r(31)},
        {7, 6, r(0)},
        {7, 7, r(63)},
        {8, 6, r(32)},
        {8, 7, r(31)}}},
      {"mostly vertical",
       10,
       0,
       12,
       8,
       {{10, 0, r(48)},
        {10, 1, r(15)},
        {11, 1, r(48)},
        {11, 2, r(63)},
        {12, 2, r(0)},
        {11, 3, r(47)},
        {12, 3, r(16)},
        {11, 4, r(31)},
        {12, 4, r(32)},
        {11, 5, r(15)},
        {12, 5, r(48)},
        {12, 6, r(63)},
        {13, 6, r(0)},
        {12, 7, r(47)},
        {13, 7, r(16)},
        {12, 8, r(31)},
        {13, 8, r(32)}}},
  };
  for (const Case& c : cases) {
    clearPage(BACKGROUND);
    int32_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    drawAALine(&x0, &y0, &x1, &y1);
    expectOnly(*this, frame, c.pixels, c.what);
  }
}

TEST_F(Lines, AntiAliasedLineEndsAndEdges) {
  // Ends are swapped into order in the caller's variables; x0 ends at the last column.
  int32_t x0 = 20, y0 = 30, x1 = 10, y1 = 25;
  drawAALine(&x0, &y0, &x1, &y1);
  EXPECT_EQ(x0, 20);
  EXPECT_EQ(y0, 25);
  EXPECT_EQ(x1, 20);
  EXPECT_EQ(y1, 30);
  // Mostly vertical at the clip rectangle's right side: the right-hand pixel is not drawn there.
  clearPage(BACKGROUND);
  setClipRect(0, 0, 100, 239);
  // The line is one column wide and eight rows high, so it counts as mostly vertical and its pixel
  // pairs lie side by side. At column 100 the partner would land in column 101, just outside the
  // clip rectangle.
  x0 = 99, y0 = 0, x1 = 100, y1 = 8;
  drawAALine(&x0, &y0, &x1, &y1);
  EXPECT_EQ(x0, 100);
  for (int y = 0; y < 240; ++y) EXPECT_EQ(px(101, y), BACKGROUND);
  EXPECT_NE(px(100, 8), BACKGROUND);
  // Along the page's last row the lower pixels would fall off the page: they are dropped (the
  // fixture's guard rows check it).
  setClipRect(0, 0, 319, 239);
  // The page still holds the previous line, but that one stayed in the top rows, so the extent of
  // row 239 comes from this line alone.
  x0 = 0, y0 = 239, x1 = 319, y1 = 239;
  drawAALine(&x0, &y0, &x1, &y1);
  EXPECT_EQ(rowExtent(239), std::make_pair(0, 319));
  // Ends off the page draw nothing.
  clearPage(BACKGROUND);
  x0 = -1, y0 = 5, x1 = 10, y1 = 5;
  drawAALine(&x0, &y0, &x1, &y1);
  EXPECT_EQ(changedPixels(), 0);
}

TEST_F(Lines, ClippedAntiAliasedLines) {
  int32_t x0 = -10, y0 = 100, x1 = 330, y1 = 100;
  clipAALine(&x0, &y0, &x1, &y1);
  EXPECT_EQ(rowExtent(100), std::make_pair(0, 319));
  EXPECT_EQ(x1, 319);
  // The 320 columns left after clipping each get two pixels, in rows 100 and 101, which makes 640.
  EXPECT_EQ(changedPixels(), 640);

  // Through two corners of the page: both ends moved onto the bounds, computed from end 0.
  clearPage(BACKGROUND);
  // The line has slope 1, so cutting it at the bottom row 239 gives x = -50 + (239 + 50) = 239,
  // well inside the right bound of 319.
  x0 = -50, y0 = -50, x1 = 400, y1 = 400;
  clipAALine(&x0, &y0, &x1, &y1);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(x1, 239);
  EXPECT_EQ(y1, 239);
  EXPECT_NE(px(0, 0), BACKGROUND);
  EXPECT_NE(px(239, 239), BACKGROUND);

  struct Outside {
    int32_t x0, y0, x1, y1;
  };
  // Both ends of each line lie beyond the same side: above, left, right and below, in that order.
  const Outside outside[] = {{10, -5, 200, -1}, {-30, 10, -1, 200}, {400, 300, 330, 10}, {10, 250, 300, 240}};
  clearPage(BACKGROUND);
  for (Outside o : outside) clipAALine(&o.x0, &o.y0, &o.x1, &o.y1);
  EXPECT_EQ(changedPixels(), 0);
  // A clip rectangle turned inside out does not trap the clipper.
  setClipRect(200, 0, 100, 239);
  x0 = 0, y0 = 10, x1 = 300, y1 = 20;
  clipAALine(&x0, &y0, &x1, &y1);
}

// The by-value form draws what the pointer form draws, for ends of every kind, inside a clip
// rectangle smaller than the page as well as the whole page.
TEST_F(Lines, ByValueClippingDrawsTheSamePixels) {
  struct Ends {
    int32_t x0, y0, x1, y1;
  };
  const Ends lines[] = {{10, 10, 200, 60},   {200, 60, 10, 10},   {50, 5, 50, 230}, {70, 70, 70, 70},
                        {5, 230, 300, 3},    {-40, 20, 350, 90},  {319, 239, 0, 0}, {10, -5, 200, -1},
                        {100, 300, 120, 90}, {400, 10, -400, 200}};
  for (int rect = 0; rect < 2; ++rect) {
    if (rect == 1) setClipRect(20, 30, 250, 200);
    for (const Ends& e : lines) {
      clearPage(BACKGROUND);
      int32_t x0 = e.x0, y0 = e.y0, x1 = e.x1, y1 = e.y1;
      clipAALine(&x0, &y0, &x1, &y1);
      const auto byPointer = std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
      clearPage(BACKGROUND);
      clipAALineAt(e.x0, e.y0, e.x1, e.y1);
      EXPECT_EQ(byPointer, std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS))
          << "(" << e.x0 << ", " << e.y0 << ") to (" << e.x1 << ", " << e.y1 << "), rectangle " << rect;
    }
  }
}

TEST_F(Lines, WireframeJoinsProjectedVertices) {
  static SceneObject obj;
  obj.vertexCount = 3;
  obj.ready = 1;
  // Vertices are numbered from 1 in the edge records, so slot 0 is left unset and a record naming
  // 0 is skipped.
  projectedVertices[1] = {10, 10, 0};
  projectedVertices[2] = {100, 40, 0};
  projectedVertices[3] = {30, 200, 0};
  // (1,2), (2,3), a record naming vertex 0, one naming 4 (beyond the object), and (0xFFFF + 2 = 1, 3).
  const EdgeList edges[] = {1, 0, 2, 0, 2, 0, 3, 0, 0, 0, 1, 0, 3, 0, 4, 0, 0xFF, 0xFF, 1, 0};
  // The third record names vertex 0, so only the first two may leave pixels.
  drawWireframe(obj, edges, 3, 0);
  const auto first = std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
  clearPage(BACKGROUND);
  // The reference picture draws the same two edges in the same order, because they meet at (100,
  // 40) and a later line can overwrite pixels of an earlier one there.
  int32_t a[4] = {10, 10, 100, 40}, b[4] = {100, 40, 30, 200};
  clipAALine(&a[0], &a[1], &a[2], &a[3]);
  clipAALine(&b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(first, std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS));

  clearPage(BACKGROUND);
  drawWireframe(obj, edges + 8, 2, 0);  // vertex 4 and vertex 0: skipped
  EXPECT_EQ(changedPixels(), 0);
  drawWireframe(obj, edges + 16, 1, 2);  // 0xFFFF + 2 wraps to vertex 1, 1 + 2 is vertex 3
  EXPECT_NE(px(10, 11), BACKGROUND);
  clearPage(BACKGROUND);
  // The edges are valid this time, so only the cleared ready flag can keep the page empty.
  obj.ready = 0;
  drawWireframe(obj, edges, 2, 0);
  EXPECT_EQ(changedPixels(), 0);
}

// Edges inside the rectangle, crossing it, beyond one side of it and off the page, crossing each
// other so that the order shows, in rectangles within the page and beyond it: the same pixels as
// clipAALineAt for each edge in turn.
TEST_F(Lines, WireframeDrawsEachEdgeAsItsClippedLine) {
  static SceneObject obj;
  const ProjectedVertex points[] = {{0, 0, 0},     {10, 10, 0},   {300, 200, 0}, {30, 220, 0},  {319, 0, 0},
                                    {-50, 100, 0}, {-20, 150, 0}, {160, -30, 0}, {400, 260, 0}, {0, 239, 0},
                                    {319, 239, 0}, {150, 120, 0}, {151, 121, 0}, {150, 10, 0}};
  const int32_t vertices = sizeof points / sizeof points[0] - 1;
  obj.vertexCount = static_cast<uint16_t>(vertices);
  obj.ready = 1;
  for (int32_t n = 0; n <= vertices; ++n) projectedVertices[n] = points[n];
  const int32_t ends[][2] = {{1, 2},   {3, 4}, {5, 6}, {2, 5},  {7, 8}, {9, 10},  {1, 10}, {11, 12},
                             {12, 13}, {4, 9}, {6, 7}, {13, 3}, {8, 8}, {11, 11}, {2, 1},  {10, 4}};
  std::vector<EdgeList> edges;
  for (const auto& e : ends)
    for (int32_t v : e) edges.insert(edges.end(), {static_cast<EdgeList>(v), 0});
  const int32_t count = static_cast<int32_t>(edges.size() / EDGE_RECORD_BYTES);
  const int32_t rects[][4] = {{0, 0, 319, 239}, {20, 30, 250, 200}, {150, 120, 150, 120}, {-10, 0, 330, 239}};
  for (const auto& rc : rects) {
    setClipRect(rc[0], rc[1], rc[2], rc[3]);
    clearPage(BACKGROUND);
    for (const auto& e : ends) clipAALineAt(points[e[0]].sx, points[e[0]].sy, points[e[1]].sx, points[e[1]].sy);
    const auto edgeByEdge = std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
    clearPage(BACKGROUND);
    drawWireframe(obj, edges.data(), count, 0);
    EXPECT_EQ(edgeByEdge, std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS))
        << "rectangle " << rc[0] << ", " << rc[1] << " to " << rc[2] << ", " << rc[3];
  }
}

TEST_F(Lines, AdditiveSaturation) {
  struct Case {
    uint16_t colour, background, expected;
  };
  // Each RGB565 channel must stop at its own maximum without carrying into its neighbour. 0xF800
  // over 0x0800 is red 31 + 1, held at 31, where a plain 16-bit sum would wrap to 0. In the last
  // case 15 + 1, 31 + 1 and 15 + 1 stay in range and give 0x8410.
  const Case cases[] = {
      {0x0841, 0xFFFF, 0xFFFF}, {0x0841, 0x0000, 0x0841}, {0xF800, 0x0800, 0xF800}, {0x001F, 0x0010, 0x001F},
      {0x07E0, 0x0020, 0x07E0}, {0x1082, 0xF7DE, 0xFFFF}, {0x0821, 0x7BEF, 0x8410},
  };
  for (const Case& c : cases) {
    clearPage(c.background);
    drawAddLineColour(c.colour, 3, 4, 3, 4);
    EXPECT_EQ(px(3, 4), c.expected) << std::hex << c.colour << " over " << c.background;
  }
}

TEST_F(Lines, AdditiveLinesTouchEachPixelOnce) {
  struct Case {
    int32_t x0, y0, x1, y1;
  };
  const Case cases[] = {{0, 0, 10, 3},    {10, 3, 0, 0},      {5, 5, 5, 15},    {5, 15, 5, 5},   {7, 7, 7, 7},
                        {20, 20, 10, 40}, {0, 100, 319, 101}, {300, 0, 0, 239}, {50, 50, 60, 60}};
  // Adding 1 to a page of zeros turns each pixel into a count of its visits, so a pixel drawn
  // twice would read 2.
  setColour(0x0001);
  for (const Case& c : cases) {
    clearPage(0);
    int32_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    drawAddLine(&x0, &y0, &x1, &y1);
    const int adx = std::abs(c.x1 - c.x0), ady = std::abs(c.y1 - c.y0);
    // The longer axis sets the pixel count: (0, 0) to (10, 3) gives 11, both ends included.
    EXPECT_EQ(changedPixels(0), std::max(adx, ady) + 1) << c.x0 << "," << c.y0;
    for (uint16_t p : frame.page.pixels) ASSERT_LE(p, 1);
    EXPECT_EQ(px(c.x0, c.y0), 1);
    EXPECT_EQ(px(c.x1, c.y1), 1);
    // The row words become row offsets; end 0 is left at the last pixel.
    EXPECT_EQ(y1, c.y1 * PAGE_WIDTH);
    EXPECT_EQ(x0, c.x1);
    EXPECT_EQ(y0, c.y1 * PAGE_WIDTH);
  }
}

TEST_F(Lines, Bars) {
  struct Case {
    bool horizontal;
    int32_t base, phase;
    uint32_t direction;
    int at[3];
  };
  // The first bar lies at base + phase, the others 1 and 7 further on, wrapped by 26. A direction
  // whose low byte is zero runs backwards, so 0x100 acts like 0. Phase 20 forwards gives 20, 21
  // and 27 - 26 = 1; phase 0 backwards gives 0, -1 + 26 = 25 and -7 + 26 = 19.
  const Case cases[] = {
      {true, 100, 0, 0, {100, 125, 119}}, {true, 100, 20, 1, {120, 121, 101}}, {true, 100, 26, 0x100, {126, 125, 119}},
      {false, 40, 3, 0xFF, {43, 44, 50}}, {false, 40, 0, 0, {40, 65, 59}},
  };
  for (const Case& c : cases) {
    clearPage(0);
    // This differs from the bar colour 0x0841, so the check after the call shows that the bars
    // leave the current colour as it was.
    setColour(0x1234);
    (c.horizontal ? drawBarsH : drawBarsV)(c.base, 0x0841, c.phase, c.direction);
    EXPECT_EQ(drawState.colour, 0x1234u);
    EXPECT_EQ(changedPixels(0), 3 * (c.horizontal ? PAGE_WIDTH : PAGE_HEIGHT));
    for (int p : c.at) {
      if (c.horizontal) {
        EXPECT_EQ(rowExtent(p, 0), std::make_pair(0, 319)) << "row " << p;
      } else {
        EXPECT_EQ(px(p, 0) + px(p, 239), 2 * 0x0841) << "column " << p;
      }
    }
  }
}

// Ends near +-2^31: the clipper's arithmetic stays defined (the sanitizer build checks), nothing
// leaves the page, and lines along a row or a column still cross the whole page.
TEST_F(Lines, ClippedLinesWithEndsNearTheLimitsOfInt32) {
  constexpr int32_t MAX = INT32_MAX, MIN = INT32_MIN;
  // The span from MIN to MAX is 2^32 - 1, which does not fit in int32_t, so these ends reach the
  // clipper's widest differences.
  const int32_t ends[][4] = {{MIN, MIN, MAX, MAX}, {MAX, MIN, MIN, MAX}, {MIN, 100, MAX, 100},
                             {50, MIN, 50, MAX},   {MIN, MAX, 160, 120}, {MAX, MAX, MIN, MIN}};
  for (const auto& e : ends) {
    int32_t x0 = e[0], y0 = e[1], x1 = e[2], y1 = e[3];
    clipAALine(&x0, &y0, &x1, &y1);
  }
  clearPage(BACKGROUND);
  int32_t x0 = MIN, y0 = 100, x1 = MAX, y1 = 100;
  clipAALine(&x0, &y0, &x1, &y1);
  EXPECT_EQ(rowExtent(100), std::make_pair(0, 319));
  // The earlier line touches only rows near 100, so the pixels checked at rows 0 and 238 must come
  // from this one.
  x0 = 50, y0 = MAX, x1 = 50, y1 = MIN;
  clipAALine(&x0, &y0, &x1, &y1);
  EXPECT_NE(px(50, 0), BACKGROUND);
  EXPECT_NE(px(50, 238), BACKGROUND);  // the first row of a vertical line, 239 here, is not drawn
}

}  // namespace
