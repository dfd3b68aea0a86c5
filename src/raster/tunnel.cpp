#include "raster/tunnel.h"
#include "base/pixelwork.h"

#include "base/page.h"
#include "fx2d/drawstate.h"
#include "raster/tunnelfill.h"

RayHit rayGrid[RAY_ROWS * RAY_COLUMNS];

namespace {

constexpr int32_t K_TEXTURED = 196352;
constexpr int32_t K_SHADED = 147200;

// Casts the 41 x 25 rays; the brightness only when asked. Ray (i, j) is the matrix times
// (512 (20 - i), 512 (12 - j), 4800), each row of the product a sum shifted by 8 (matMulVec): the
// sums are kept from ray to ray and moved on by -512 times the matrix's first column, which
// agrees with the products modulo 2^32.
void castRays(const Mat4& m, int32_t k, int32_t uOffset, bool withBrightness) {
  const int32_t* e = m.m;
  auto sum = [](int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t z) {
    return static_cast<uint32_t>(wrapAdd(wrapAdd(wrapMul(a, x), wrapMul(b, y)), wrapMul(c, z)));
  };
  const uint32_t stepX = static_cast<uint32_t>(wrapMul(e[0], 512)), stepY = static_cast<uint32_t>(wrapMul(e[4], 512));
  const uint32_t stepZ = static_cast<uint32_t>(wrapMul(e[8], 512));
  RayHit* hit = rayGrid;
  for (int j = 0; j < RAY_ROWS; ++j) {
    const int32_t dx = 512 * 20, dy = 512 * (12 - j), dz = 4800;
    uint32_t sx = sum(e[0], e[1], e[2], dx, dy, dz), sy = sum(e[4], e[5], e[6], dx, dy, dz);
    uint32_t sz = sum(e[8], e[9], e[10], dx, dy, dz);
    for (int i = 0; i < RAY_COLUMNS; ++i, ++hit) {
      const Vec3 r{static_cast<int32_t>(sx) >> 8, static_cast<int32_t>(sy) >> 8, static_cast<int32_t>(sz) >> 8};
      sx -= stepX;
      sy -= stepY;
      sz -= stepZ;
      const int32_t rho = isqrt(wrapAdd(wrapAdd(wrapMul(r.x, r.x), wrapMul(r.y, r.y)), 1));
      const int32_t t = divTruncSmall(k, rho + 1);
      hit->u = wrapMul(wrapAdd(wrapMul(r.z, t) >> 12, uOffset), 256);
      const int32_t w = wrapMul(r.y, t) >> 13;
      hit->v = wrapMul(wrapMul(w, w) >> 3, 256);
      hit->s = withBrightness ? (t < 250 ? t : 250) * 256 : 0;
    }
  }
}

// One column of a block: its top pixel's u, v, s and the steps down the column. u and its step are
// kept shifted left by 16: the sums agree modulo 2^32, and the texel column (bits 8..15 of u) is
// then the top byte.
struct BlockColumn {
  uint32_t u16, v, s, du16, ds;
};

// Fills the 8x8 block whose top-left pixel is top, between the rays at hit (top left), hit + 1,
// hit + RAY_COLUMNS and hit + RAY_COLUMNS + 1; Pixel(u << 16, v, s) gives one pixel. The eight columns
// are set up first, then filled top to bottom. Kept out of line so that the pixel loop has the
// registers to itself.
template <class Pixel>
[[gnu::noinline]] void fillBlock(uint16_t* top, const RayHit* hit, Pixel pixel) {
  const RayHit &p00 = hit[0], &p01 = hit[1], &p10 = hit[RAY_COLUMNS], &p11 = hit[RAY_COLUMNS + 1];
  const int32_t ut = wrapSub(p01.u, p00.u) >> 3, vt = wrapSub(p01.v, p00.v) >> 3;
  const int32_t st = wrapSub(p01.s, p00.s) >> 3;
  const int32_t ub = wrapSub(p11.u, p10.u) >> 3, sb = wrapSub(p11.s, p10.s) >> 3;
  int32_t topU = p00.u, topV = p00.v, topS = p00.s, bottomU = p10.u, bottomS = p10.s;
  BlockColumn columns[8];
  for (BlockColumn& c : columns) {
    c = {static_cast<uint32_t>(topU) << 16, static_cast<uint32_t>(topV), static_cast<uint32_t>(topS),
         static_cast<uint32_t>(wrapSub(bottomU, topU) >> 3) << 16, static_cast<uint32_t>(wrapSub(bottomS, topS) >> 3)};
    topU = wrapAdd(topU, ut);
    topV = wrapAdd(topV, vt);
    topS = wrapAdd(topS, st);
    bottomU = wrapAdd(bottomU, ub);
    bottomS = wrapAdd(bottomS, sb);
  }
  const uint32_t dv = static_cast<uint32_t>(wrapSub(p10.v, p00.v) >> 3);
  for (const BlockColumn& c : columns) {
    uint32_t u16 = c.u16, v = c.v, s = c.s;
    uint16_t* dst = top++;
#pragma GCC unroll 8
    for (uint16_t* end = dst + 8 * PAGE_WIDTH; dst != end; dst += PAGE_WIDTH) {
      *dst = pixel(u16, v, s);
      u16 += c.du16;
      v += dv;
      s += c.ds;
    }
  }
}

// Walks the 40 x 24 blocks of the grid, the first block's top-left pixel at top.
template <class Pixel>
void fillBlocks(uint16_t* top, const RayHit* grid, Pixel pixel) {
  for (int b = 0; b < RAY_ROWS - 1; ++b) {
    for (int a = 0; a < RAY_COLUMNS - 1; ++a) {
      fillBlock(top + 8 * b * PAGE_WIDTH + 8 * a, grid + b * RAY_COLUMNS + a, pixel);
    }
  }
}

uint16_t* firstRowOfTarget(int32_t firstRow) { return drawState.targetPage->pixels + firstRow * PAGE_WIDTH; }

// Texel of 8.8 coordinates, u given shifted left by 16: column bits 8..15 of u, row bits 8..15 of v.
inline uint32_t texelIndex(uint32_t u16, uint32_t v) { return (v & 0xFF00u) | (u16 >> 24); }

}  // namespace

void drawTunnel(Mat4 matrix, const uint16_t* texture, int32_t uOffset, int32_t firstRow) {
  if (skipPixels) return;
  setTextureA(texture);
  if (firstRow < 0 || firstRow > TUNNEL_LAST_FIRST_ROW) return;
  castRays(matrix, K_TEXTURED, uOffset, false);
  fillTexturedBlocksFast(firstRowOfTarget(firstRow), rayGrid, texture);
}

void fillTexturedBlocks(uint16_t* top, const RayHit* grid, const uint16_t* texture) {
  fillBlocks(top, grid, [texture](uint32_t u, uint32_t v, uint32_t) { return texture[texelIndex(u, v)]; });
}

void fillShadedBlocks(uint16_t* top, const RayHit* grid, const uint8_t* texture, const uint16_t* shadeTable) {
  // The level is 32 - L for L = S >> 11, wrapped to the table's 64 levels: real rays have S in
  // 0..64000, and the blocks' steps reach at most a few units below 0, so L is -1..31 and the
  // level 1..33. (0x41FF - (S >> 2)) & 0x7E00 is that level's row of the table in bytes (512 a
  // level) in two steps.
  fillBlocks(top, grid, [texture, shadeTable](uint32_t u16, uint32_t v, uint32_t s) {
    const uint32_t rowBytes = (0x41FFu - static_cast<uint32_t>(static_cast<int32_t>(s) >> 2)) & 0x7E00u;
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(shadeTable) + rowBytes);
    return row[texture[texelIndex(u16, v)]];
  });
}

void drawTunnelShaded(Mat4 matrix, const uint8_t* texture, const uint16_t* shadeTable, int32_t uOffset,
                      int32_t firstRow) {
  if (skipPixels) return;
  if (firstRow < 0 || firstRow > TUNNEL_LAST_FIRST_ROW) return;
  castRays(matrix, K_SHADED, uOffset, true);
  fillShadedBlocksFast(firstRowOfTarget(firstRow), rayGrid, texture, shadeTable);
}
