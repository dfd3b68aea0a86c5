// One frame composed the way the parts build theirs: a tunnel background, a textured cube
// through the mesh pipeline, additive bars, a blended band and a brightening flash, in that
// order. Chosen pixels are checked before and after the flash against values worked out by
// hand from the drawing rules (the working is in the comments next to each value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine3d/meshloader.h"
#include "engine3d/pipeline.h"
#include "engine3d/transforms.h"
#include "fx2d/blit.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "raster/lines.h"
#include "raster/polyjob.h"
#include "raster/tunnel.h"

namespace {

// Colours as (red, green, blue) channels.
constexpr uint16_t rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

constexpr uint16_t BACKGROUND = rgb(3, 7, 3);  // 0x18E3, wherever nothing else draws
constexpr uint16_t BAR_V = rgb(6, 12, 10);     // 0x318A
constexpr uint16_t BAR_H = rgb(30, 8, 2);      // 0xF102
constexpr uint16_t FLASH = 13;                 // red and blue + 6, green + 13
constexpr int32_t TUNNEL_U_OFFSET = 3;
constexpr int32_t TUNNEL_FIRST_ROW = 25;  // tunnel rows 25..216
constexpr uint16_t BAND_STRIDE = 331;     // band image 331 x 10, read from (5, 2)
constexpr uint16_t BAND_ROWS = 8;         // page rows 30..37

// Tunnel texel (c, r) = r << 8 | c, so a pixel names the texel it came from.
uint16_t tunnelTexture[TEXTURE_TEXELS];
// Cube texel (c, r) = c << 8 | (255 - r): column high, row counted down, unlike the tunnel's.
uint16_t cubeTexture[TEXTURE_TEXELS];
uint8_t bandImage[BAND_STRIDE * 10];
uint16_t bandPalette[256];
SceneObject cube;
TransformSet transforms;
Page page;
Page beforeFlash;

// A mesh file (big-endian): 14-byte header, vertex records plus the spare last one, face count,
// face records with 0-based corners.
std::vector<uint8_t> cubeMesh() {
  constexpr int16_t CENTRE_X = 2304, H = 512;
  std::vector<uint8_t> out(8, 0);  // magic, not read by the loader
  auto put16 = [&out](int v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 255));
    out.push_back(static_cast<uint8_t>(v & 255));
  };
  put16(0);
  put16(9 * 8);  // S
  put16(9);      // N: eight corners and the spare record
  // Corner k: x = 2304 -+ 512 by bit 0, y = -+512 by bit 1, z = -+512 by bit 2; group 0.
  for (int k = 0; k < 8; ++k) {
    put16(CENTRE_X + (k & 1 ? H : -H));
    put16(k & 2 ? H : -H);
    put16(k & 4 ? H : -H);
    put16(0);
  }
  for (int i = 0; i < 4; ++i) put16(0);
  put16(0);
  put16(12);  // F
  // Faces +x, -x, +y, -y, +z, -z, each quad counter-clockwise seen from outside (the
  // projection turns that clockwise on the screen, the drawn side), split along q0-q2.
  const int quads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& q : quads) {
    for (int t = 0; t < 2; ++t) {
      put16(q[0]);
      put16(q[1 + t]);
      put16(q[2 + t]);
      put16(1);  // material 1
    }
  }
  return out;
}

struct Probe {
  int x, y;
  uint16_t before;  // after the band, before the flash
  uint16_t after;   // the finished frame
  const char* what;
};

// Tunnel (identity matrix, uOffset 3): grid point (i, j) lands on pixel (8i, 25 + 8j). Its ray
// d = (512 (20 - i), 512 (12 - j), 4800) is unturned; rho = isqrt(dx^2 + dy^2 + 1),
// t = 196352 / (rho + 1), texel column ((4800 t) >> 12) + 3, w = (dy t) >> 13, row (w w) >> 3.
//   (4,4)  d (8192, 4096):  rho 9158 (9159^2 = 83887281 > 83886081), t 21; col 24 + 3; w 10, row 12
//   (5,4)  d (7680, 4096):  rho 8704 (8704^2 = 75759616), t 22; col 25 + 3; w 11, row 15
//   (4,5)  d (8192, 3584):  rho 8941, t 21; col 27; w 75264 >> 13 = 9, row 10
//   (4,20) d (8192, -4096): as (4,4) but w = -86016 >> 13 = -11 (floor), row 15: the mirror
//                           image of row 12 is row 15, the shift rounds down
//   (1,1)  d (9728, 5632):  rho 11240, t 17; col 19 + 3; w 11, row 15
//   (2,1)  d (9216, 5632):  rho 10800, t 18; col 21 + 3; w 12, row 18
//   (1,4)  d (9728, 4096):  rho 10555, t 18; col 21 + 3; w 9, row 10
//   (1,22) d (9728, -5120): rho 10993, t 17; col 22; w = -87040 >> 13 = -11, row 15
//   (4,22) d (8192, -5120): rho 9660, t 20; col 23 + 3; w = -102400 >> 13 = -13, row 21
// Inside a block (u, v in 8.8): U = P00.u + k (P01.u - P00.u) >> 3 along the top edge, V likewise,
// and down a column V steps by (P10.v - P00.v) >> 3.
//   (36,57) k 4 of block (4,4): U 6912 + 4 * 32 = 7040 -> 27, V 3072 + 4 * 96 = 3456 -> 13
//   (32,61) r 4 of block (4,4): du 0, V 3072 + 4 * ((2560 - 3072) >> 3) = 2816 -> 11
//   (10,33) k 2 of block (1,1): U 5632 + 2 * 64 -> 22, V 3840 + 2 * 96 = 4032 -> 15
//
// Cube (identity transforms, centre (448, 120), depthOffset -274000, shift 5): K = 386160, the
// front face z = 512 has d = (386160 - 131072) / 1000 + 1 = 256, so sx = 448 - x / 8 and
// sy = 120 - y / 8: its corners land on columns 96 (x 2816) and 224 (x 1792), rows 56 and 184.
// Only it and the inner side face x = 1792 face the viewer; the front triangles sort last.
// Planar coordinates: u = x >> 4 (176 on the left, 112 on the right), v = z >> 4 = 32. Both front
// triangles get W = 2^21 / +-16384 = +-128, dUdx = (+-128 * -+8192) >> 5 = -32768, dUdy = 0, and
// U = 176 at column 96 of every row (lower-left triangle: left edge vertical; upper-right: left
// edge slope 256 adds (-32768 * 256) >> 8 per row). So column 96 + n reads texel
// (176 - ceil(n / 2), 32).
//   (160,120) face centre, n 64: texel (144, 32) = 0x90DF (18, 6, 31)
//   (101,150) lower-left triangle, n 5: texel (173, 32) = 0xADDF (21, 46, 31)
//   (200,70)  upper-right triangle, n 104: texel (124, 32) = 0x7CDF (15, 38, 31)
//
// Bars: drawBarsV(8, phase 0, direction 0x100): the low byte is 0, so the columns are 8,
// 8 + (-1 mod 26) = 33 and 8 + (-7 mod 26) = 27, rows 0..239. drawBarsH(198, phase 3,
// direction 1): rows 201, 202 and 208. Channels add and clamp at 31, 63, 31.
//
// Band: page (x, 30 + n) takes image (5 + x, 2 + n); image (X, Y) = (X + Y) % 4, so on row 33
// the index is (x + 10) % 4. Half blend S | ((D >> 1) & 0x7BEF); index 0 is transparent though
// palette[0] is white.
//
// Flash 13: red + 6, green + 13, blue + 6, each clamped; rows 238 and 239 are left alone.
const Probe probes[] = {
    {32, 57, 0x0C1B, 0x3DBF, "tunnel grid point (4,4), texel (27,12); flash clamps blue 33"},
    {36, 57, 0x0D1B, 0x3EBF, "tunnel along a block's top edge, texel (27,13)"},
    {32, 61, 0x0B1B, 0x3CBF, "tunnel down a block's column, texel (27,11)"},
    {32, 185, 0x0F1B, 0x3FFF, "tunnel mirror point (4,20), texel (27,15); green clamps 69"},
    {160, 120, 0x90DF, 0xC27F, "cube face centre (24, 19, 31)"},
    {101, 150, 0xADDF, 0xDF7F, "cube lower-left triangle (27, 59, 31)"},
    {200, 70, 0x7CDF, 0xAE7F, "cube upper-right triangle (21, 51, 31)"},
    // (1,16,24) + (6,12,10) = (7, 28, 31 from 34); flash (13, 41, 31).
    {8, 57, 0x3B9F, 0x6D3F, "vertical bar over tunnel texel (24,10)"},
    // (2,40,26) + (30,8,2) = (31 from 32, 48, 28); flash (31, 61, 31).
    {32, 201, 0xFE1C, 0xFFBF, "horizontal bar over tunnel texel (26,21)"},
    // (1,56,22) + (6,12,10) = (7, 63, 31), + (30,8,2) = (31, 63, 31).
    {8, 201, 0xFFFF, 0xFFFF, "both bars over tunnel texel (22,15)"},
    // Bar: (1,56,22) + (6,12,10) = 0x3FFF; band index 2: 0x8410 | (0x1FFF & 0x7BEF) = 0x9FFF
    // (19, 63, 31); flash (25, 63, 31).
    {8, 33, 0x9FFF, 0xCFFF, "band over bar over tunnel"},
    // Index 0 keeps tunnel texel (22,15) = (1, 56, 22); flash (7, 63 from 69, 28).
    {10, 33, 0x0F16, 0x3FFC, "band index 0 over tunnel"},
    // Index 2 over tunnel texel (24,18): 0x8410 | (0x090C & 0x7BEF) = 0x8D1C (17, 40, 28);
    // flash (23, 53, 31 from 34).
    {16, 33, 0x8D1C, 0xBEBF, "band over tunnel"},
    // Background (3,7,3) + (6,12,10) = (9, 19, 13); flash (15, 32, 19) on rows 0..237 only.
    {8, 0, 0x4A6D, 0x7C13, "vertical bar on the top row"},
    {8, 237, 0x4A6D, 0x7C13, "vertical bar on the last flashed row"},
    {8, 238, 0x4A6D, 0x4A6D, "vertical bar below the flash"},
    {33, 0, 0x4A6D, 0x7C13, "vertical bar at 8 + (-1 mod 26)"},
    {27, 239, 0x4A6D, 0x4A6D, "vertical bar at 8 + (-7 mod 26), bottom row"},
    // Background (3,7,3); flash (9, 20, 9).
    {100, 24, BACKGROUND, 0x4A89, "row above the tunnel"},
    {100, 217, BACKGROUND, 0x4A89, "row below the tunnel"},
    {100, 239, BACKGROUND, BACKGROUND, "bottom row, not flashed"},
};

TEST(ComposeFrame, TunnelCubeBarsBandAndFlash) {
  for (int i = 0; i < TEXTURE_TEXELS; ++i) {
    const int c = i & 255, r = i >> 8;
    tunnelTexture[i] = static_cast<uint16_t>(i);
    cubeTexture[i] = static_cast<uint16_t>((c << 8) | (255 - r));
  }
  for (int i = 0; i < BAND_STRIDE * 10; ++i)
    bandImage[i] = static_cast<uint8_t>((i % BAND_STRIDE + i / BAND_STRIDE) % 4);
  bandPalette[0] = 0xFFFF;
  bandPalette[1] = 0x07E0;
  bandPalette[2] = 0x8410;
  bandPalette[3] = 0x0861;

  std::fill(std::begin(page.pixels), std::end(page.pixels), BACKGROUND);
  setTargetPage(&page);
  setClipRect(0, 0, 319, 239);
  setDepthRange(-50000, 50000);
  setPerspective(0);
  setEnvMap(1);  // mode 0 still takes the face's own coordinates
  setMaterialMode(MODE_TEXTURED, 1);

  Mat4 identity;
  matIdentity(identity);
  drawTunnel(identity, tunnelTexture, TUNNEL_U_OFFSET, TUNNEL_FIRST_ROW);
  EXPECT_EQ(drawState.textureA, tunnelTexture);

  setTextureA(cubeTexture);
  const std::vector<uint8_t> mesh = cubeMesh();
  ASSERT_EQ(loadMesh(cube, mesh.data(), static_cast<uint32_t>(mesh.size())), 1);
  resetTransforms(transforms);
  drawObject(cube, transforms, 448, 120, -274000, 5);

  drawBarsV(8, BAR_V, 0, 0x100);
  drawBarsH(198, BAR_H, 3, 1);
  blitBandBlend(bandImage, BAND_STRIDE, BAND_ROWS, 0, 30, 5, 2, bandPalette);

  beforeFlash = page;
  brightenPage(FLASH);

  for (const Probe& p : probes) {
    const int k = p.y * PAGE_WIDTH + p.x;
    EXPECT_EQ(beforeFlash.pixels[k], p.before) << p.what << " at (" << p.x << ", " << p.y << ")";
    EXPECT_EQ(page.pixels[k], p.after) << p.what << " at (" << p.x << ", " << p.y << "), flashed";
  }
}

}  // namespace
