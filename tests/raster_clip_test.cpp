#include <cstdint>
#include <cstring>
#include <random>

#include "raster/drawjob.h"
#include "raster/flatfill.h"
#include "raster/texfill.h"
#include "raster_fixture.h"

namespace {

class ClipTest : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    // A texture whose texel tells its own position, so that every textured pixel shows its (u, v).
    for (int i = 0; i < TEXTURE_TEXELS; ++i) texture[i] = static_cast<uint16_t>(i | 1);
    setTextureA(texture);
    setTextureB(texture);
  }
  // The page after running draw on a fresh background.
  template <class F>
  std::vector<uint16_t> pageAfter(F draw) {
    clearPage(BACKGROUND);
    draw();
    return std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
  }
  static void flat(JobVertex a, JobVertex b, JobVertex c) {
    setJob(a, b, c);
    fillFlat(&polyJob.v[0].x, &polyJob.v[0].y, &polyJob.v[1].x, &polyJob.v[1].y, &polyJob.v[2].x, &polyJob.v[2].y);
  }
  static void flatClipped(JobVertex a, JobVertex b, JobVertex c) {
    setJob(a, b, c);
    fillFlatClipped(&polyJob.v[0].x, &polyJob.v[0].y, &polyJob.v[1].x, &polyJob.v[1].y, &polyJob.v[2].x,
                    &polyJob.v[2].y);
  }
  static uint16_t texture[TEXTURE_TEXELS];
};
uint16_t ClipTest::texture[TEXTURE_TEXELS];

TEST_F(ClipTest, Outcodes) {
  setClipRect(10, 20, 300, 200);
  setDepthRange(-100, 100);
  struct Case {
    int32_t x, y, z;
    uint32_t code;
  };
  const Case cases[] = {
      {10, 20, -100, 0},          {300, 200, 100, 0},        {9, 100, 0, OUT_LEFT},
      {301, 100, 0, OUT_RIGHT},   {100, 19, 0, OUT_TOP},     {100, 201, 0, OUT_BOTTOM},
      {100, 100, -101, OUT_ZMIN}, {100, 100, 101, OUT_ZMAX}, {0, 0, 1000, OUT_LEFT | OUT_TOP | OUT_ZMAX},
  };
  for (const Case& c : cases) EXPECT_EQ(jobOutcode(c.x, c.y, c.z), c.code) << c.x << "," << c.y << "," << c.z;
  EXPECT_EQ(rectOutcode(400, 300), OUT_RIGHT | OUT_BOTTOM);
}

TEST_F(ClipTest, FillerChoiceByModeAndPerspective) {
  // Corners at different depths, so the perspective and affine mappers differ.
  const JobVertex a{20, 10, 100, 0, 0}, b{200, 40, 300, 200, 30}, c{60, 200, 900, 40, 250};
  auto direct = [&](void (*filler)()) {
    return pageAfter([&] {
      setJob(a, b, c);
      filler();
    });
  };
  auto flatDirect = [&](bool orMode) {
    return pageAfter([&] {
      setJob(a, b, c);
      JobVertex* v = polyJob.v;
      (orMode ? fillFlatOr : fillFlat)(&v[0].x, &v[0].y, &v[1].x, &v[1].y, &v[2].x, &v[2].y);
    });
  };
  struct Case {
    int32_t mode, perspective;
    std::vector<uint16_t> expected;
  };
  const Case cases[] = {
      {MODE_TEXTURED, 0, direct(fillTextured)},
      {MODE_ENVMAP, 0, direct(fillTextured)},
      {7, 0, direct(fillTextured)},
      {-1, 2, direct(fillTextured)},
      {MODE_TEXTURED, 1, direct(fillPerspective)},
      {7, 1, direct(fillPerspective)},
      {MODE_FLAT, 1, flatDirect(false)},
      {MODE_FLAT_OR, 0, flatDirect(true)},
      {MODE_TEX_BLEND, 1, direct(fillTexturedBlend)},
      {MODE_TEX_KEYED, 0, direct(fillTexturedKeyed)},
  };
  EXPECT_NE(direct(fillTextured), direct(fillPerspective));
  for (const Case& k : cases) {
    setMaterialMode(k.mode, 3);
    drawState.materialIndex = 3;
    setPerspective(k.perspective);
    EXPECT_EQ(pageAfter([&] {
                setJob(a, b, c);
                drawJob();
              }),
              k.expected)
        << "mode " << k.mode;
    // On-page jobs look the same through the span-clipping twins.
    EXPECT_EQ(pageAfter([&] {
                setJob(a, b, c);
                drawJobScissored();
              }),
              k.expected)
        << "mode " << k.mode;
  }
  // A material without a modeTable entry draws nothing.
  drawState.materialIndex = 16;
  EXPECT_EQ(pageAfter([&] {
              setJob(a, b, c);
              drawJob();
              clipAndDrawJob();
            }),
            std::vector<uint16_t>(PAGE_PIXELS, BACKGROUND));
}

TEST_F(ClipTest, SideClipping) {
  struct Case {
    const char* what;
    JobVertex a, b, c;
  };
  const Case cases[] = {
      {"one corner at column 320", {100, 10, 0, 0, 0}, {320, 120, 0, 0, 0}, {150, 230, 0, 0, 0}},
      {"corners left and right", {-50, 10, 0, 0, 0}, {400, 100, 0, 0, 0}, {-20, 200, 0, 0, 0}},
      {"corners above and below", {100, -300, 0, 0, 0}, {200, 500, 0, 0, 0}, {10, 100, 0, 0, 0}},
      {"one depth plane and one side", {100, 10, -60000, 0, 0}, {330, 100, 0, 0, 0}, {10, 100, 0, 0, 0}},
      {"both depth planes", {100, 10, -60000, 0, 0}, {300, 100, 60000, 0, 0}, {10, 100, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    auto expected = pageAfter([&] { flatClipped(k.a, k.b, k.c); });
    EXPECT_EQ(pageAfter([&] {
                setJob(k.a, k.b, k.c);
                clipAndDrawJob();
              }),
              expected)
        << k.what;
    EXPECT_GT(changedPixels(), 0) << k.what;
  }
  pageAfter([&] {
    setJob({100, 10, 0, 0, 0}, {320, 120, 0, 0, 0}, {150, 230, 0, 0, 0});
    clipAndDrawJob();
  });
  EXPECT_NE(px(319, 120), BACKGROUND);

  // Corners all beyond one bound: nothing, whatever the other coordinates.
  setClipRect(50, 50, 250, 200);
  const JobVertex beyond[][3] = {
      {{10, -900, 0, 0, 0}, {49, 100, 90000, 0, 0}, {0, 900, -90000, 0, 0}},
      {{251, 10, 0, 0, 0}, {300, 100, 0, 0, 0}, {260, 300, 0, 0, 0}},
      {{10, 10, 0, 0, 0}, {300, 49, 0, 0, 0}, {100, 0, 0, 0, 0}},
      {{60, 60, 50001, 0, 0}, {200, 100, 60000, 0, 0}, {100, 190, 1 << 30, 0, 0}},
  };
  for (const auto& j : beyond) {
    EXPECT_EQ(pageAfter([&] {
                setJob(j[0], j[1], j[2]);
                clipAndDrawJob();
              }),
              std::vector<uint16_t>(PAGE_PIXELS, BACKGROUND));
  }
}

TEST_F(ClipTest, DepthSplits) {
  setDepthRange(0, 1000);
  // One corner in front of the near plane: the kept quadrilateral is drawn as two triangles whose
  // new corners lie on z = 0, halfway along both edges here.
  {
    const JobVertex a{100, 0, -100, 0, 0}, b{0, 200, 100, 0, 0}, c{200, 200, 100, 0, 0};
    const JobVertex pab{50, 100, 0, 0, 0}, pac{150, 100, 0, 0, 0};
    auto expected = pageAfter([&] {
      flat(pac, b, c);
      flat(pab, b, pac);
    });
    EXPECT_EQ(pageAfter([&] {
                setJob(a, b, c);
                clipAndDrawJob();
              }),
              expected);
    EXPECT_EQ(rowExtent(99), std::make_pair(-1, -1));
    EXPECT_EQ(rowExtent(100), std::make_pair(50, 150));
  }
  // Two corners beyond the far plane: one triangle with two corners on z = 1000.
  {
    const JobVertex a{100, 0, 500, 0, 0}, b{0, 200, 1500, 0, 0}, c{300, 100, 3000, 0, 0};
    const JobVertex pab{50, 100, 1000, 0, 0}, pac{140, 20, 1000, 0, 0};
    auto expected = pageAfter([&] { flat(a, pab, pac); });
    EXPECT_EQ(pageAfter([&] {
                setJob(a, b, c);
                clipAndDrawJob();
              }),
              expected);
  }
  // Three corners outside, no common bit: the first two beyond the near plane, the third beyond the
  // far one. Split at the near plane first, then the far one.
  {
    const JobVertex a{0, 0, -1000, 0, 0}, b{200, 0, -1000, 0, 0}, c{100, 200, 2000, 0, 0};
    // The near plane cuts the edges from c two thirds of the way (rows 67), the far plane then cuts
    // the edges from c to those points halfway (row 134): the band of rows 67..133 remains.
    pageAfter([&] {
      setJob(a, b, c);
      clipAndDrawJob();
    });
    for (int y = 0; y < 240; ++y) {
      if (y < 67 || y >= 134) EXPECT_EQ(rowExtent(y), std::make_pair(-1, -1)) << "row " << y;
      else EXPECT_NE(rowExtent(y).first, -1) << "row " << y;
    }
    EXPECT_EQ(rowExtent(67), std::make_pair(34, 166));
  }
}

TEST_F(ClipTest, DepthSplitTextureCoordinates) {
  // Texture coordinates of a new corner go through 1/z: u = 200 at z = 300 and 0 at z = 100 meet
  // the plane z = 200 at u = 66, not at the screen-linear 100.
  setDepthRange(200, 1000);
  setMaterialMode(MODE_TEXTURED, 0);
  const JobVertex a{100, 0, 100, 0, 0}, b{0, 200, 300, 200, 0}, c{200, 200, 300, 0, 200};
  const JobVertex pab{50, 100, 200, 66, 0}, pac{150, 100, 200, 0, 66};
  auto expected = pageAfter([&] {
    setJob(pac, b, c);
    fillTextured();
    setJob(pab, b, pac);
    fillTextured();
  });
  EXPECT_EQ(pageAfter([&] {
              setJob(a, b, c);
              clipAndDrawJob();
            }),
            expected);
}

// Random jobs near, far off and crossing both depth planes, in every mode: nothing outside the page.
TEST_F(ClipTest, RandomJobsStayOnThePage) {
  std::mt19937 rng(20261218);
  auto coord = [&](int scale) -> int32_t {
    switch (rng() % 4) {
      case 0: return static_cast<int32_t>(rng() % 400) - 40;
      case 1: return static_cast<int32_t>(rng() % (2 * scale)) - scale;
      case 2: return static_cast<int32_t>(rng() % 5000000) - 2500000;
      default: return static_cast<int32_t>(rng());
    }
  };
  auto vertex = [&]() {
    return JobVertex{coord(3000), coord(3000), coord(120000), static_cast<int32_t>(rng() % 600) - 300,
                     static_cast<int32_t>(rng())};
  };
  for (int i = 0; i < 3000; ++i) {
    setMaterialMode(static_cast<int32_t>(rng() % 8), 0);
    setPerspective(static_cast<int32_t>(rng() % 2));
    setColour(rng());
    const JobVertex a = vertex(), b = vertex(), c = vertex();
    setJob(a, b, c);
    clipAndDrawJob();
    setJob(a, b, c);
    drawJobScissored();
    setJob(a, b, c);
    drawJob();  // corners off the page go to the span-clipping fillers
    ASSERT_TRUE(guardsIntact()) << "job " << i;
  }
}

// Corners near +-2^31 that need a depth split: the split's arithmetic stays defined (the sanitizer
// build checks), nothing leaves the page, and a far corner still pulls its edge across the page.
TEST_F(ClipTest, DepthSplitsOfCornersNearTheLimitsOfInt32) {
  constexpr int32_t MAX = INT32_MAX, MIN = INT32_MIN;
  const JobVertex cases[][3] = {
      // Two corners far left behind the viewer, the third far right in front of the far plane:
      // split at the near plane with edges of 2^32 columns and 2^31 depth units.
      {{MIN, 100, MIN, MAX, MIN}, {MIN, 120, MIN + 1, MIN, MAX}, {MAX, 110, MAX, 5, 5}},
      {{MAX, MIN, MAX, MIN, MAX}, {MAX, MAX, MAX - 1, MAX, MIN}, {MIN, 120, MIN, 0, 0}},
      {{MIN, MIN, MIN, MAX, MAX}, {MIN, MIN + 1, MIN, MIN, MIN}, {MAX, MAX, MAX, 1, 1}},
      {{10, 10, MIN, MAX, MAX}, {300, 20, MIN + 1, MIN, MIN}, {150, 200, MAX, 7, 7}},
      {{MAX, MIN, MIN, MAX, MIN}, {MIN, MAX, 1, MIN, MAX}, {100, 100, 0, 5, 5}},
  };
  for (int32_t mode : {MODE_FLAT, MODE_TEXTURED, MODE_TEX_KEYED}) {
    setMaterialMode(mode, 0);
    for (const auto& c : cases) {
      setJob(c[0], c[1], c[2]);
      clipAndDrawJob();
      ASSERT_TRUE(guardsIntact()) << "mode " << mode;
    }
  }
  // One corner far to the left behind the viewer, two on the page in front: the kept part still
  // reaches the page's left edge along row 120.
  setMaterialMode(MODE_FLAT, 0);
  clearPage(BACKGROUND);
  setJob({MIN, 120, MIN, 0, 0}, {300, 100, 100, 0, 0}, {300, 140, 100, 0, 0});
  clipAndDrawJob();
  EXPECT_EQ(rowExtent(120).first, 0);
}

}  // namespace
