#include "raster/tunnel.h"

#include "fx2d/drawstate.h"
#include "runtime/page.h"

RayHit rayGrid[RAY_ROWS * RAY_COLUMNS];

namespace {

constexpr int32_t K_TEXTURED = 196352;
constexpr int32_t K_SHADED = 147200;

// Casts the 41 x 25 rays; the brightness only when asked.
void castRays(const Mat4& m, int32_t k, int32_t uOffset, bool withBrightness) {
  RayHit* hit = rayGrid;
  for (int j = 0; j < RAY_ROWS; ++j) {
    for (int i = 0; i < RAY_COLUMNS; ++i, ++hit) {
      const Vec3 d{512 * (20 - i), 512 * (12 - j), 4800};
      Vec3 r;
      matMulVec(r, m, d);
      const int32_t rho = isqrt(wrapAdd(wrapAdd(wrapMul(r.x, r.x), wrapMul(r.y, r.y)), 1));
      const int32_t t = divTrunc(k, rho + 1);
      hit->u = wrapMul(wrapAdd(wrapMul(r.z, t) >> 12, uOffset), 256);
      const int32_t w = wrapMul(r.y, t) >> 13;
      hit->v = wrapMul(wrapMul(w, w) >> 3, 256);
      hit->s = withBrightness ? (t < 250 ? t : 250) * 256 : 0;
    }
  }
}

// Walks the 40 x 24 blocks; Pixel(dst, u, v, s) writes one pixel.
template <class Pixel>
void fillBlocks(int32_t firstRow, Pixel pixel) {
  uint16_t* page = drawState.targetPage->pixels;
  for (int b = 0; b < RAY_ROWS - 1; ++b) {
    for (int a = 0; a < RAY_COLUMNS - 1; ++a) {
      const RayHit& p00 = rayGrid[b * RAY_COLUMNS + a];
      const RayHit& p01 = rayGrid[b * RAY_COLUMNS + a + 1];
      const RayHit& p10 = rayGrid[(b + 1) * RAY_COLUMNS + a];
      const RayHit& p11 = rayGrid[(b + 1) * RAY_COLUMNS + a + 1];
      const int32_t ut = wrapSub(p01.u, p00.u) >> 3, vt = wrapSub(p01.v, p00.v) >> 3;
      const int32_t st = wrapSub(p01.s, p00.s) >> 3;
      const int32_t ub = wrapSub(p11.u, p10.u) >> 3, sb = wrapSub(p11.s, p10.s) >> 3;
      const int32_t vr = wrapSub(p10.v, p00.v) >> 3;
      int32_t topU = p00.u, topV = p00.v, topS = p00.s, bottomU = p10.u, bottomS = p10.s;
      uint16_t* column = page + (firstRow + 8 * b) * PAGE_WIDTH + 8 * a;
      for (int k = 0; k < 8; ++k, ++column) {
        const int32_t du = wrapSub(bottomU, topU) >> 3, ds = wrapSub(bottomS, topS) >> 3;
        uint32_t u = static_cast<uint32_t>(topU), v = static_cast<uint32_t>(topV), s = static_cast<uint32_t>(topS);
        uint16_t* dst = column;
        for (int r = 0; r < 8; ++r, dst += PAGE_WIDTH) {
          *dst = pixel(u, v, s);
          u += static_cast<uint32_t>(du);
          v += static_cast<uint32_t>(vr);
          s += static_cast<uint32_t>(ds);
        }
        topU = wrapAdd(topU, ut);
        topV = wrapAdd(topV, vt);
        topS = wrapAdd(topS, st);
        bottomU = wrapAdd(bottomU, ub);
        bottomS = wrapAdd(bottomS, sb);
      }
    }
  }
}

// Texel of 8.8 coordinates: column bits 8..15 of u, row bits 8..15 of v.
inline uint32_t texelIndex(uint32_t u, uint32_t v) { return (v & 0xFF00u) | ((u >> 8) & 0xFFu); }

}  // namespace

void drawTunnel(Mat4 matrix, const uint16_t* texture, int32_t uOffset, int32_t firstRow) {
  setTextureA(texture);
  if (firstRow < 0 || firstRow > TUNNEL_LAST_FIRST_ROW) return;
  castRays(matrix, K_TEXTURED, uOffset, false);
  fillBlocks(firstRow, [texture](uint32_t u, uint32_t v, uint32_t) { return texture[texelIndex(u, v)]; });
}

void drawTunnelShaded(Mat4 matrix, const uint8_t* texture, const uint16_t* shadeTable, int32_t uOffset,
                      int32_t firstRow) {
  if (firstRow < 0 || firstRow > TUNNEL_LAST_FIRST_ROW) return;
  castRays(matrix, K_SHADED, uOffset, true);
  fillBlocks(firstRow, [texture, shadeTable](uint32_t u, uint32_t v, uint32_t s) {
    // Level 32 - L for L = S >> 11 up to 32, else 0. S never drops below 0 from real rays; should
    // it, the level stays within the table's 64.
    const int32_t l = static_cast<int32_t>(s) >> 11;
    const int32_t level = l > 32 ? 0 : l < -31 ? 63 : 32 - l;
    return shadeTable[level * 256 + texture[texelIndex(u, v)]];
  });
}
