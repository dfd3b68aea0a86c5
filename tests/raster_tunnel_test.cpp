#include <algorithm>
#include <cstdlib>
#include <vector>

#include "raster/tunnel.h"
#include "raster_fixture.h"

namespace {

class Tunnel : public RasterTest {
 protected:
  void SetUp() override {
    RasterTest::SetUp();
    // Texel (column c, row r) holds r * 256 + c; index texel (c, r) holds c ^ r; shade level L,
    // index i holds L * 256 + i. A pixel then tells what it was made from.
    for (int i = 0; i < TEXTURE_TEXELS; ++i) {
      texture[i] = static_cast<uint16_t>(i);
      indices[i] = static_cast<uint8_t>((i & 255) ^ (i >> 8));
    }
    for (int i = 0; i < 64 * 256; ++i) shades[i] = static_cast<uint16_t>(i);
    matIdentity(identity);
  }
  static const RayHit& ray(int i, int j) { return rayGrid[j * RAY_COLUMNS + i]; }
  static uint16_t texture[TEXTURE_TEXELS];
  static uint8_t indices[TEXTURE_TEXELS];
  static uint16_t shades[64 * 256];
  Mat4 identity;
};
uint16_t Tunnel::texture[TEXTURE_TEXELS];
uint8_t Tunnel::indices[TEXTURE_TEXELS];
uint16_t Tunnel::shades[64 * 256];

TEST_F(Tunnel, CentreRay) {
  struct Case {
    bool shaded;
    int32_t k;
  };
  for (Case c : {Case{false, 196352}, Case{true, 147200}}) {
    if (c.shaded) drawTunnelShaded(identity, indices, shades, 0, 25);
    else drawTunnel(identity, texture, 0, 25);
    // Direction (0, 0, 4800): rho = 1 and t = K / 2.
    const int32_t t = c.k / 2;
    EXPECT_EQ(ray(20, 12).u, ((4800 * t) >> 12) * 256);
    EXPECT_EQ(ray(20, 12).v, 0);
    if (c.shaded) {
      EXPECT_EQ(ray(20, 12).s, 250 * 256);
    }
  }
}

TEST_F(Tunnel, MirrorAboutTheMidPlane) {
  drawTunnel(identity, texture, 0, 25);
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < RAY_COLUMNS; ++i) {
      const RayHit &up = ray(i, j), &down = ray(i, 24 - j);
      EXPECT_EQ(up.u, down.u) << i << "," << j;
      // The heights w differ only by the rounding of a negative shift (|w| and |w| + 1), so the
      // rows w * w / 8 differ by at most (2|w| + 1) / 8 + 1 texels.
      const int32_t w = isqrt(8 * (std::max(up.v, down.v) / 256)) + 1;
      EXPECT_LE(std::abs(up.v - down.v), ((2 * w + 1) / 8 + 1) * 256) << i << "," << j;
    }
  }
  // The rays left and right of the centre meet the same wall height: identical v, same u.
  for (int j = 0; j < RAY_ROWS; ++j)
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ray(i, j).v, ray(40 - i, j).v) << i << "," << j;
}

TEST_F(Tunnel, BlocksStartAtTheirRays) {
  drawTunnel(identity, texture, 0, 25);
  for (int b = 0; b < RAY_ROWS - 1; ++b) {
    for (int a = 0; a < RAY_COLUMNS - 1; ++a) {
      const RayHit& h = ray(a, b);
      EXPECT_EQ(px(8 * a, 25 + 8 * b), ((h.v >> 8) & 255) * 256 + ((h.u >> 8) & 255)) << a << "," << b;
    }
  }
  // Exactly rows 25..216 are drawn.
  EXPECT_EQ(rowExtent(24), std::make_pair(-1, -1));
  EXPECT_EQ(rowExtent(217), std::make_pair(-1, -1));
  EXPECT_EQ(drawState.textureA, texture);
}

TEST_F(Tunnel, TextureOffsetMovesColumns) {
  Mat4 turned;
  matFromEuler(turned, 37, 100, 5);
  drawTunnel(turned, texture, 40, 10);
  const std::vector<uint16_t> base(frame.page.pixels, frame.page.pixels + PAGE_PIXELS);
  drawTunnel(turned, texture, 41, 10);
  for (int i = 10 * PAGE_WIDTH; i < (10 + TUNNEL_ROWS) * PAGE_WIDTH; ++i) {
    ASSERT_EQ(frame.page.pixels[i] >> 8, base[i] >> 8) << i;
    ASSERT_EQ(frame.page.pixels[i] & 255, (base[i] + 1) & 255) << i;
  }
  drawTunnel(turned, texture, 40 + 256, 10);
  EXPECT_EQ(std::vector<uint16_t>(frame.page.pixels, frame.page.pixels + PAGE_PIXELS), base);
}

TEST_F(Tunnel, ShadedLevels) {
  const uint16_t* before = drawState.textureA;
  struct Case {
    const char* what;
    Mat4 m;
    int level;
  };
  // Rays shrunk to 1/256: all near the axis, t far above 250, the darkest level 1.
  Mat4 shrunk{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 256}};
  // The view axis turned onto the tube's wall and stretched: t below 8 everywhere, level 32.
  Mat4 wall{{0, 0, 1024, 0, 0, 256, 0, 0, 256, 0, 0, 0, 0, 0, 0, 256}};
  for (const Case& c : {Case{"far", shrunk, 1}, Case{"near", wall, 32}}) {
    clearPage(BACKGROUND);
    drawTunnelShaded(c.m, indices, shades, 0, 48);
    for (int y = 48; y < 48 + TUNNEL_ROWS; ++y) {
      for (int x = 0; x < PAGE_WIDTH; ++x) ASSERT_EQ(px(x, y) >> 8, c.level) << c.what << " " << x << "," << y;
    }
    EXPECT_EQ(rowExtent(47), std::make_pair(-1, -1));
  }
  // Each pixel's index comes from the texel of its ray: c ^ r of the corner's u, v.
  drawTunnelShaded(identity, indices, shades, 0, 0);
  const RayHit& h = ray(3, 2);
  EXPECT_EQ(px(24, 16) & 255, ((h.u >> 8) & 255) ^ ((h.v >> 8) & 255));
  EXPECT_EQ(drawState.textureA, before);
}

TEST_F(Tunnel, FirstRowOutsideItsRangeDrawsNothing) {
  drawTunnel(identity, texture, 0, 49);
  drawTunnel(identity, texture, 0, -1);
  drawTunnelShaded(identity, indices, shades, 0, 1000);
  EXPECT_EQ(changedPixels(), 0);
  drawTunnel(identity, texture, 0, 48);
  EXPECT_NE(px(0, 239), BACKGROUND);
}

}  // namespace
