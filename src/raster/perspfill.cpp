#include "raster/polyjob.h"
#include "raster/texfill.h"
#include "raster/traverse.h"

namespace {

// A corner in the perspective mapper's terms: 1/z and u/z, v/z, all from 65536 / z.
struct DepthCorner {
  int32_t x, y, iz, uc, vc;
};

// n pixels from 8.8 texel coordinates tu, tv with constant steps, the first at column x of the
// row. Pixels left of column 0 are stepped over without being drawn (the unclipped member's span
// can start at -1 where an edge rounds down past column 0; drawn, it would write the end of the
// row above), so the runs and the texels of the pixels kept stay those of the whole span.
inline void texelRun(uint16_t* row, int64_t x, int32_t n, const uint16_t* tex, uint32_t tu, uint32_t tv, uint32_t su,
                     uint32_t sv) {
  if (x < 0) {
    const uint32_t skip = static_cast<uint32_t>(-x < n ? -x : n);
    tu += skip * su;
    tv += skip * sv;
    x += skip;
    n -= static_cast<int32_t>(skip);
  }
  uint16_t* dst = row + x;
  for (int32_t i = 0; i < n; ++i) {
    dst[i] = tex[(tv & 0xFF00u) | ((tu >> 8) & 0xFFu)];
    tu += su;
    tv += sv;
  }
}

template <bool kClipped>
struct PerspectivePainter {
  const DepthCorner* c;
  const uint16_t* tex;
  int32_t dQdx, dQdy, dUdx, dUdy, dVdx, dVdy;
  int32_t q, u, v;  // at the left edge of the current row
  int32_t rowDq, rowDu, rowDv;

  void startEdge(int corner, int64_t slope) {
    q = wrapAdd(wrapMul(c[corner].iz, 256), 128);
    u = static_cast<int32_t>((static_cast<uint32_t>(c[corner].uc) & ~0xFFu) | 128u);
    v = static_cast<int32_t>((static_cast<uint32_t>(c[corner].vc) & ~0xFFu) | 128u);
    const int32_t s = static_cast<int32_t>(slope);
    rowDq = wrapAdd(dQdy, wrapMul(dQdx, s) >> 8);
    rowDu = wrapAdd(dUdy, wrapMul(dUdx, s) >> 8);
    rowDv = wrapAdd(dVdy, wrapMul(dVdx, s) >> 8);
  }
  void skipRows(int64_t k) {
    const int32_t k32 = static_cast<int32_t>(k);
    q = wrapAdd(q, wrapMul(k32, rowDq));
    u = wrapAdd(u, wrapMul(k32, rowDu));
    v = wrapAdd(v, wrapMul(k32, rowDv));
  }
  void nextRow() {
    q = wrapAdd(q, rowDq);
    u = wrapAdd(u, rowDu);
    v = wrapAdd(v, rowDv);
  }
  void span(uint16_t* row, int64_t l, int64_t r) {
    int32_t sq = q, su = u, sv = v;
    if constexpr (kClipped) {
      if (l > PAGE_WIDTH - 1 || r < 0) return;
      if (r > PAGE_WIDTH) r = PAGE_WIDTH;
      // The page's left edge: the span starts at column 0 with Q, U and V of the pixels cut off.
      if (l < 0) {
        const int32_t cut = static_cast<int32_t>(-l);
        sq = wrapAdd(sq, wrapMul(dQdx, cut));
        su = wrapAdd(su, wrapMul(dUdx, cut));
        sv = wrapAdd(sv, wrapMul(dVdx, cut));
        l = 0;
      }
    }
    if (r <= l) return;
    int32_t n = static_cast<int32_t>(r - l);
    int64_t x = l;
    const int32_t q8 = wrapMul(dQdx, 8), u8 = wrapMul(dUdx, 8), v8 = wrapMul(dVdx, 8);
    while (n > 7) {
      const int32_t za = divTrunc(1 << 24, sq);
      sq = wrapAdd(sq, q8);
      const int32_t zb = divTrunc(1 << 24, sq);
      const int32_t nu = wrapAdd(su, u8), nv = wrapAdd(sv, v8);
      const int32_t tu = wrapMul(za, su >> 8), tv = wrapMul(za, sv >> 8);
      const int32_t stepU = wrapSub(wrapMul(zb, nu >> 8), tu) >> 3;
      const int32_t stepV = wrapSub(wrapMul(zb, nv >> 8), tv) >> 3;
      texelRun(row, x, 8, tex, static_cast<uint32_t>(tu), static_cast<uint32_t>(tv), static_cast<uint32_t>(stepU),
               static_cast<uint32_t>(stepV));
      x += 8;
      su = nu;
      sv = nv;
      n -= 8;
    }
    if (n > 0) {
      const int32_t za = divTrunc(1 << 24, sq);
      const int32_t zb = divTrunc(1 << 24, wrapAdd(sq, wrapMul(n, dQdx)));
      const int32_t tu = wrapMul(za, su >> 8), tv = wrapMul(za, sv >> 8);
      const int32_t stepU = divTrunc(wrapSub(wrapMul(zb, wrapAdd(su, wrapMul(n, dUdx)) >> 8), tu), n);
      const int32_t stepV = divTrunc(wrapSub(wrapMul(zb, wrapAdd(sv, wrapMul(n, dVdx)) >> 8), tv), n);
      texelRun(row, x, n, tex, static_cast<uint32_t>(tu), static_cast<uint32_t>(tv), static_cast<uint32_t>(stepU),
               static_cast<uint32_t>(stepV));
    }
  }
};

template <bool kClipped>
void fillPerspectiveJob() {
  if (jobFlat()) return;
  DepthCorner c[3];
  for (int i = 0; i < 3; ++i) {
    const JobVertex& j = polyJob.v[i];
    const int32_t iz = divTrunc(65536, j.z);
    c[i] = {j.x, j.y, iz, wrapMul(j.u, iz), wrapMul(j.v, iz)};
  }
  auto swapIf = [&](int a, int b) {
    if (c[a].y > c[b].y) {
      DepthCorner k = c[a];
      c[a] = c[b];
      c[b] = k;
    }
  };
  swapIf(0, 1);
  swapIf(0, 2);
  swapIf(1, 2);
  const int32_t h01 = wrapSub(c[1].y, c[0].y), h02 = wrapSub(c[2].y, c[0].y);
  const int32_t dx1 = wrapSub(c[1].x, c[0].x), dx2 = wrapSub(c[2].x, c[0].x);
  const int32_t d = wrapSub(wrapMul(dx2, h01), wrapMul(dx1, h02));
  if (d == 0) return;
  // d/dx and d/dy of a quantity with corner differences a (corner 2) and b (corner 1).
  auto gradX = [&](int32_t a, int32_t b) { return divTrunc(wrapShl(wrapSub(wrapMul(a, h01), wrapMul(b, h02)), 8), d); };
  auto gradY = [&](int32_t a, int32_t b) { return divTrunc(wrapShl(wrapSub(wrapMul(b, dx2), wrapMul(a, dx1)), 8), d); };

  PerspectivePainter<kClipped> p{};
  p.c = c;
  p.tex = drawState.textureA;
  const int32_t qa = wrapSub(c[2].iz, c[0].iz), qb = wrapSub(c[1].iz, c[0].iz);
  const int32_t ua = (c[2].uc >> 8) - (c[0].uc >> 8), ub = (c[1].uc >> 8) - (c[0].uc >> 8);
  const int32_t va = (c[2].vc >> 8) - (c[0].vc >> 8), vb = (c[1].vc >> 8) - (c[0].vc >> 8);
  p.dQdx = gradX(qa, qb);
  p.dQdy = gradY(qa, qb);
  p.dUdx = gradX(ua, ub);
  p.dUdy = gradY(ua, ub);
  p.dVdx = gradX(va, vb);
  p.dVdy = gradY(va, vb);
  walkTriangle<kClipped>(SortedRows{c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y}, p);
}

}  // namespace

void fillPerspective() {
  if (!jobOnPage()) return fillPerspectiveClipped();
  fillPerspectiveJob<false>();
}
void fillPerspectiveClipped() { fillPerspectiveJob<true>(); }
