#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "raster/texfill.h"
#include "raster_fixture.h"

namespace {

class TexFill : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    // Texel (column c, row r) holds r * 256 + c: a pixel tells which texel it shows. Texel (0, 0)
    // would be 0, which the keyed member treats as transparent; it is made 0x0101 here.
    for (int i = 0; i < TEXTURE_TEXELS; ++i) positional[i] = static_cast<uint16_t>(i);
    positional[0] = 0x0101;
    setTextureA(positional);
    setTextureB(positional);
  }
  std::vector<uint16_t> pageAfter(void (*filler)(), JobVertex a, JobVertex b, JobVertex c) {
    clearPage(BACKGROUND);
    setJob(a, b, c);
    filler();
    return std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
  }
  static uint16_t positional[TEXTURE_TEXELS];
  static uint16_t constant[TEXTURE_TEXELS];
};
uint16_t TexFill::positional[TEXTURE_TEXELS];
uint16_t TexFill::constant[TEXTURE_TEXELS];

struct NamedFiller {
  const char* name;
  void (*fill)();
};
const NamedFiller ALL_FILLERS[] = {
    {"fillTextured", fillTextured},           {"fillTexturedClipped", fillTexturedClipped},
    {"fillTexturedBlend", fillTexturedBlend}, {"fillTexturedBlendClipped", fillTexturedBlendClipped},
    {"fillTexturedKeyed", fillTexturedKeyed}, {"fillTexturedKeyedClipped", fillTexturedKeyedClipped},
    {"fillPerspective", fillPerspective},     {"fillPerspectiveClipped", fillPerspectiveClipped},
};

TEST_F(TexFill, DegenerateTrianglesDrawNothing) {
  const JobVertex cases[][3] = {
      {{50, 10, 100, 0, 0}, {50, 90, 200, 255, 0}, {50, 40, 300, 9, 200}},    // one column
      {{10, 70, 100, 0, 0}, {200, 70, 200, 255, 40}, {90, 70, 300, 9, 200}},  // one row
      {{10, 10, 100, 0, 0}, {20, 20, 100, 255, 40}, {40, 40, 100, 9, 200}},   // zero area
  };
  for (const NamedFiller& f : ALL_FILLERS) {
    for (const auto& c : cases) {
      pageAfter(f.fill, c[0], c[1], c[2]);
      EXPECT_EQ(changedPixels(), 0) << f.name;
    }
  }
}

TEST_F(TexFill, LeavesTheJobUnchanged) {
  const JobVertex a{10, 80, 300, 5, 6}, b{200, 10, 200, 250, 7}, c{90, 200, 100, 8, 240};
  for (const NamedFiller& f : ALL_FILLERS) {
    pageAfter(f.fill, a, b, c);
    EXPECT_EQ(polyJob.v[0].y, 80) << f.name;
    EXPECT_EQ(polyJob.v[1].x, 200) << f.name;
    EXPECT_EQ(polyJob.v[2].v, 240) << f.name;
  }
}

TEST_F(TexFill, TextureWrapsAcrossASpan) {
  // Row 0 steps u by 65534/65536 of a texel per pixel from 250: columns 250, 250, 251, ... 255,
  // then 0 .. 3 at the right end.
  pageAfter(fillTextured, {0, 0, 100, 250, 0}, {10, 0, 100, 260, 0}, {0, 10, 100, 250, 10});
  const int expected[11] = {250, 250, 251, 252, 253, 254, 255, 0, 1, 2, 3};
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(px(x, 0), positional[expected[x]]) << "column " << x;
}

TEST_F(TexFill, PixelRules) {
  struct Case {
    const char* what;
    void (*fill)();
    uint16_t texel, background, expected;
  };
  const Case cases[] = {
      {"store", fillTextured, 0x1234, 0xFFFF, 0x1234},
      {"store black", fillTextured, 0x0000, 0xFFFF, 0x0000},
      {"blend black over white", fillTexturedBlend, 0x0000, 0xFFFF, 0x39E7},
      {"blend over black", fillTexturedBlend, 0xABCD, 0x0000, 0xABCD},
      {"blend blue over red", fillTexturedBlend, 0x001F, 0xF800, 0x381F},
      {"keyed", fillTexturedKeyed, 0x0841, 0xFFFF, 0x0841},
      {"keyed transparent", fillTexturedKeyed, 0x0000, 0x1234, 0x1234},
      {"perspective store", fillPerspective, 0x4321, 0xFFFF, 0x4321},
  };
  for (const Case& c : cases) {
    for (uint16_t& t : constant) t = c.texel;
    setTextureA(constant);
    setTextureB(constant);
    clearPage(c.background);
    setJob({10, 10, 100, 0, 0}, {100, 20, 100, 90, 0}, {40, 90, 100, 0, 90});
    c.fill();
    EXPECT_EQ(px(50, 40), c.expected) << c.what;
    EXPECT_EQ(px(5, 5), c.background) << c.what;
  }
}

TEST_F(TexFill, KeyedDrawsNoBlack) {
  // A checkerboard of transparent and opaque texels over a grey page.
  for (int i = 0; i < TEXTURE_TEXELS; ++i) constant[i] = ((i >> 3) ^ (i >> 11)) & 1 ? 0x07E0 : 0x0000;
  setTextureB(constant);
  clearPage(0x8410);
  setJob({0, 0, 100, 0, 0}, {300, 30, 100, 255, 40}, {60, 230, 100, 30, 255});
  fillTexturedKeyed();
  int kept = 0, drawn = 0;
  for (uint16_t p : frame.page.pixels) {
    EXPECT_TRUE(p == 0x8410 || p == 0x07E0);
    kept += p == 0x8410;
    drawn += p == 0x07E0;
  }
  EXPECT_GT(drawn, 1000);
  EXPECT_GT(kept, 1000);
}

// The span-clipping members draw exactly what their unclipped twin draws for the same triangle
// moved onto the page: cut spans start with the texel the whole span has there.
TEST_F(TexFill, ClippedSpansKeepTheirTexels) {
  struct Pair {
    const char* name;
    void (*clipped)();
    void (*whole)();
  };
  const Pair pairs[] = {
      {"textured", fillTexturedClipped, fillTextured},
      {"blend", fillTexturedBlendClipped, fillTexturedBlend},
      {"keyed", fillTexturedKeyedClipped, fillTexturedKeyed},
  };
  struct Shift {
    int dx, dy;
  };
  const Shift shifts[] = {{3, 0}, {37, 0}, {0, 25}, {-40, 0}, {11, 13}};
  const JobVertex a{10, 10, 300, 17, 3}, b{250, 60, 120, 240, 30}, c{70, 200, 800, 40, 250};
  auto moved = [](JobVertex v, int dx, int dy) {
    v.x += dx;
    v.y += dy;
    return v;
  };
  for (const Pair& p : pairs) {
    for (const Shift& s : shifts) {
      // The clipped triangle lies s further up and left, partly off the page.
      const auto cut = pageAfter(p.clipped, moved(a, -s.dx, -s.dy), moved(b, -s.dx, -s.dy), moved(c, -s.dx, -s.dy));
      const auto whole = pageAfter(p.whole, a, b, c);
      int compared = 0;
      for (int y = 0; y < PAGE_HEIGHT; ++y) {
        for (int x = 0; x < PAGE_WIDTH; ++x) {
          const int wx = x + s.dx, wy = y + s.dy;
          if (wx < 0 || wx >= PAGE_WIDTH || wy >= PAGE_HEIGHT) continue;
          ASSERT_EQ(cut[y * PAGE_WIDTH + x], whole[wy * PAGE_WIDTH + wx])
              << p.name << " shift " << s.dx << "," << s.dy << " at " << x << "," << y;
          ++compared;
        }
      }
      EXPECT_GT(compared, 10000);
    }
  }
  // The perspective mapper divides afresh where a span starts, so a span cut at the left has its
  // runs in other places; whole rows cut off at the top leave the others exactly as they were.
  const auto cut = pageAfter(fillPerspectiveClipped, moved(a, 0, -25), moved(b, 0, -25), moved(c, 0, -25));
  const auto whole = pageAfter(fillPerspective, a, b, c);
  for (int y = 0; y + 25 < PAGE_HEIGHT; ++y)
    for (int x = 0; x < PAGE_WIDTH; ++x)
      ASSERT_EQ(cut[y * PAGE_WIDTH + x], whole[(y + 25) * PAGE_WIDTH + x]) << x << "," << y;
}

// fillTexturedClipped and fillTexturedKeyedClipped draw a triangle off the page only above, below
// or left of it through the rows loop of their unclipped member, its rows cut to the page; the
// blend member keeps the span-clipping walk and, over black, stores its texels as they do (the keyed
// member's 0 too, as it leaves the black there). The two agree on triangles whose
// whole first or second half lies above the page, with the middle corner left and right, crossing
// the top and the bottom at once, and on those still walked the other way (right of the page, far off).
TEST_F(TexFill, ClippedTrianglesCutToThePageRows) {
  const JobVertex cases[][3] = {
      {{40, -90, 100, 0, 0}, {-30, -20, 100, 200, 40}, {200, 150, 100, 60, 250}},     // first half above, middle left
      {{40, -90, 100, 0, 0}, {300, -20, 100, 200, 40}, {100, 150, 100, 60, 250}},     // first half above, middle right
      {{40, -90, 100, 0, 0}, {10, 30, 100, 200, 40}, {300, -10, 100, 60, 250}},       // all but a corner above
      {{-60, 20, 100, 3, 9}, {310, 100, 100, 250, 40}, {20, 400, 100, 20, 240}},      // left and bottom
      {{150, -300, 100, 5, 5}, {-500, 100, 100, 90, 250}, {319, 700, 100, 250, 0}},   // top and bottom
      {{-20, -50, 100, 0, 0}, {200, -50, 100, 250, 0}, {90, 10, 100, 128, 250}},      // flat top above
      {{30, -80, 100, 0, 0}, {-40, -10, 100, 0, 250}, {250, -10, 100, 250, 250}},     // wholly above
      {{30, 250, 100, 0, 0}, {-40, 300, 100, 0, 250}, {250, 260, 100, 250, 250}},     // wholly below
      {{30, 40, 100, 0, 0}, {400, 100, 100, 250, 60}, {90, 200, 100, 30, 250}},       // right of the page
      {{30, 40, 100, 0, 0}, {-3000000, 100, 100, 250, 60}, {90, 200, 100, 30, 250}},  // far off
  };
  static uint16_t other[TEXTURE_TEXELS];  // a copy that is no transpose: the walks agree on which is read
  for (int i = 0; i < TEXTURE_TEXELS; ++i) other[i] = static_cast<uint16_t>(i * 40503u + 7);
  for (const auto& c : cases) {
    for (const uint16_t* transposed : {static_cast<const uint16_t*>(nullptr), static_cast<const uint16_t*>(other)}) {
      setTextureA(positional, transposed);
      clearPage(0);
      setJob(c[0], c[1], c[2]);
      fillTexturedBlendClipped();
      const std::vector<uint16_t> walked(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
      for (void (*fill)() : {fillTexturedClipped, fillTexturedKeyedClipped}) {
        if (fill == fillTexturedKeyedClipped && transposed) continue;  // it reads textureB, which has no copy
        clearPage(0);
        fill();
        EXPECT_TRUE(std::equal(walked.begin(), walked.end(), frame.page.pixels))
            << "corner " << c[0].x << "," << c[0].y << (transposed ? " transposed" : "")
            << (fill == fillTexturedKeyedClipped ? " keyed" : "");
      }
    }
  }
}

TEST_F(TexFill, PerspectiveRunAndTail) {
  // Row 0 spans columns 10..19: one run of 8 and a tail of 1 fill columns 10..18; the affine mapper
  // also draws column 19.
  const JobVertex a{10, 0, 256, 0, 0}, b{19, 0, 256, 90, 0}, c{10, 20, 256, 0, 90};
  pageAfter(fillPerspective, a, b, c);
  EXPECT_EQ(rowExtent(0), std::make_pair(10, 18));
  // Row 19 has both ends at column 10: nothing.
  EXPECT_EQ(rowExtent(19), std::make_pair(-1, -1));
  pageAfter(fillTextured, a, b, c);
  EXPECT_EQ(rowExtent(0), std::make_pair(10, 19));
  EXPECT_EQ(rowExtent(19), std::make_pair(10, 10));
}

TEST_F(TexFill, PerspectiveAtOneDepthMatchesAffine) {
  // Same depth at every corner: the same pixels as the affine mapper but for the right end of each
  // row, and texels within rounding of the affine ones.
  const JobVertex a{20, 15, 400, 3, 7}, b{290, 70, 400, 220, 40}, c{80, 225, 400, 60, 250};
  for (uint16_t& t : constant) t = 0xFFFF;
  setTextureA(constant);
  const auto affineCover = pageAfter(fillTextured, a, b, c);
  const auto perspCover = pageAfter(fillPerspective, a, b, c);
  setTextureA(positional);
  const auto affine = pageAfter(fillTextured, a, b, c);
  const auto persp = pageAfter(fillPerspective, a, b, c);
  int worst = 0, rows = 0;
  for (int y = 0; y < PAGE_HEIGHT; ++y) {
    int lastAffine = -1;
    for (int x = 0; x < PAGE_WIDTH; ++x)
      if (affineCover[y * PAGE_WIDTH + x] != BACKGROUND) lastAffine = x;
    rows += lastAffine >= 0;
    for (int x = 0; x < PAGE_WIDTH; ++x) {
      const int i = y * PAGE_WIDTH + x;
      ASSERT_EQ(perspCover[i] != BACKGROUND, affineCover[i] != BACKGROUND && x != lastAffine) << x << "," << y;
      if (perspCover[i] == BACKGROUND) continue;
      const int du = std::abs((affine[i] & 255) - (persp[i] & 255)), dv = std::abs((affine[i] >> 8) - (persp[i] >> 8));
      worst = std::max(worst, std::max(du, dv));
    }
  }
  EXPECT_EQ(rows, 210);
  // u/z and v/z keep about two thirds of a unit per texel at this depth, and 2^24 / Q scales the
  // coordinates by 0.995: a few texels of rounding, no more.
  EXPECT_LE(worst, 3);
}

// On-page triangles whose left edge runs down to column 0: a span's left end can round to -1. The
// unclipped fillers never write the pixel there (the end of the row above). The affine ones clamp
// at 0 with the texels of the pixels kept unchanged, just as their span-clipping twins do, so both
// draw the same page; the perspective twin starts its runs at column 0, the plain one does not.
TEST_F(TexFill, ALeftEdgeDownToColumnZeroStaysInItsRow) {
  const JobVertex cases[][3] = {
      {{1, 0, 100, 0, 0}, {319, 97, 100, 255, 40}, {0, 194, 100, 9, 200}},
      {{3, 0, 100, 5, 5}, {300, 50, 100, 200, 0}, {0, 239, 100, 0, 250}},
  };
  for (size_t i = 0; i + 1 < std::size(ALL_FILLERS); i += 2) {
    const NamedFiller &plain = ALL_FILLERS[i], &clipped = ALL_FILLERS[i + 1];
    for (const auto& c : cases) {
      const std::vector<uint16_t> want = pageAfter(clipped.fill, c[0], c[1], c[2]);
      const std::vector<uint16_t> got = pageAfter(plain.fill, c[0], c[1], c[2]);
      if (plain.fill != fillPerspective) {
        EXPECT_EQ(got, want) << plain.name;
      }
      EXPECT_EQ(px(319, 192), BACKGROUND) << plain.name;
    }
  }
}

// Moving a triangle eight columns right moves its edges by exactly eight pixels and leaves its
// texture steps alone, so the unclipped fillers must draw the same texels there, except that where a
// span starts left of column 0 only the pixels on the page are drawn. The perspective mapper keeps
// its eight-pixel runs where the whole span puts them: a run moved to start at column 0 would
// change the texels of every pixel after it.
TEST_F(TexFill, UnclippedFillersDrawTheSameTexelsEightColumnsRight) {
  const JobVertex cases[][3] = {
      {{160, 26, 90, 3, 250}, {0, 236, 400, 240, 10}, {1, 22, 160, 70, 120}},
      {{3, 0, 100, 5, 5}, {300, 50, 300, 200, 0}, {0, 239, 150, 0, 250}},
  };
  for (size_t i = 0; i < std::size(ALL_FILLERS); i += 2) {
    const NamedFiller& f = ALL_FILLERS[i];
    for (const auto& c : cases) {
      const std::vector<uint16_t> here = pageAfter(f.fill, c[0], c[1], c[2]);
      JobVertex moved[3] = {c[0], c[1], c[2]};
      for (JobVertex& m : moved) m.x += 8;
      pageAfter(f.fill, moved[0], moved[1], moved[2]);
      int differ = 0;
      for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x + 8 < PAGE_WIDTH; ++x) differ += here[y * PAGE_WIDTH + x] != px(x + 8, y);
      EXPECT_EQ(differ, 0) << f.name << " corner " << c[0].x << "," << c[0].y;
    }
  }
}

// A transposed copy changes where a texel is read from, never which: triangles whose spans run
// across the texture, down it, and diagonally (equal steps keep the texture as it is), on the page and
// past its edges.
TEST_F(TexFill, ATransposedCopyDrawsTheSameTexels) {
  static uint16_t transposed[TEXTURE_TEXELS];
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) transposed[u * 256 + v] = positional[v * 256 + u];
  const JobVertex cases[][3] = {
      {{10, 10, 100, 0, 0}, {200, 30, 100, 250, 20}, {40, 200, 100, 30, 180}},    // across
      {{10, 10, 100, 0, 0}, {200, 30, 100, 20, 250}, {40, 200, 100, 180, 30}},    // down
      {{10, 10, 100, 0, 0}, {100, 10, 100, 90, 90}, {10, 100, 100, -90, 90}},     // diagonal
      {{-50, -20, 100, 7, 3}, {400, 60, 100, 40, 300}, {90, 300, 100, 255, 20}},  // down, clipped
  };
  const NamedFiller readingA[] = {{"fillTextured", fillTextured},
                                  {"fillTexturedClipped", fillTexturedClipped},
                                  {"fillTexturedBlend", fillTexturedBlend},
                                  {"fillTexturedBlendClipped", fillTexturedBlendClipped}};
  for (const NamedFiller& f : readingA)
    for (const auto& c : cases) {
      setTextureA(positional);
      const std::vector<uint16_t> plain = pageAfter(f.fill, c[0], c[1], c[2]);
      setTextureA(positional, transposed);
      EXPECT_TRUE(pageAfter(f.fill, c[0], c[1], c[2]) == plain) << f.name << " corner " << c[0].x << "," << c[0].y;
      EXPECT_NE(changedPixels(), 0);
    }
}

}  // namespace
