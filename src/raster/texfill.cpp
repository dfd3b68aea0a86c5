#include "raster/texfill.h"

#include <type_traits>

#include "raster/polyjob.h"
#include "raster/texrows.h"
#include "raster/traverse.h"

namespace {

// The job's corners sorted by row, as the textured fillers read them: three compare-and-swaps
// (equal rows keep their order) of pointers into the job, which stays as it is.
struct TexCorners {
  const JobVertex* c[3];
};

TexCorners sortedJob() {
  TexCorners t{{&polyJob.v[0], &polyJob.v[1], &polyJob.v[2]}};
  auto swapIf = [&](int a, int b) {
    if (t.c[a]->y > t.c[b]->y) {
      const JobVertex* k = t.c[a];
      t.c[a] = t.c[b];
      t.c[b] = k;
    }
  };
  swapIf(0, 1);
  swapIf(0, 2);
  swapIf(1, 2);
  return t;
}

// The span loops run on u << 8 and v: the texel column is then the top byte of the first, the row
// bits 16..23 of the second. Shifting u left by 8 drops only bits that never address the texture,
// and the sums agree modulo 2^32, so the texels are those of the 16.16 coordinates.
inline uint32_t texelIndex(uint32_t u8, uint32_t v) { return ((v >> 8) & 0xFF00u) | (u8 >> 24); }

// Pixel operations of the affine members; each span loop is straight-line.
struct StoreTexel {
  static void rows(uint16_t* row, TexturedRows& s) { fillTexturedRowsFast(row, s); }
  static void span(uint16_t* dst, int32_t n, const uint16_t* tex, uint32_t u8, uint32_t v, uint32_t du8, uint32_t dv) {
#pragma GCC unroll 4
    for (int32_t i = 0; i < n; ++i) {
      dst[i] = tex[texelIndex(u8, v)];
      u8 += du8;
      v += dv;
    }
  }
};

struct BlendTexel {
  static void span(uint16_t* dst, int32_t n, const uint16_t* tex, uint32_t u8, uint32_t v, uint32_t du8, uint32_t dv) {
#pragma GCC unroll 4
    for (int32_t i = 0; i < n; ++i) {
      dst[i] = static_cast<uint16_t>(tex[texelIndex(u8, v)] | ((dst[i] >> 2) & 0x79E7));
      u8 += du8;
      v += dv;
    }
  }
};

struct KeyedTexel {
  static void rows(uint16_t* row, TexturedRows& s) { fillTexturedKeyedRowsFast(row, s); }
  static void span(uint16_t* dst, int32_t n, const uint16_t* tex, uint32_t u8, uint32_t v, uint32_t du8, uint32_t dv) {
#pragma GCC unroll 4
    for (int32_t i = 0; i < n; ++i) {
      const uint16_t t = tex[texelIndex(u8, v)];
      if (t != 0) dst[i] = t;
      u8 += du8;
      v += dv;
    }
  }
};

// The members whose triangles on the page are drawn by a rows loop (texrows.h).
template <class Op>
constexpr bool kRowsLoop = std::is_same_v<Op, StoreTexel> || std::is_same_v<Op, KeyedTexel>;

// A corner's row as the rows loop takes it: with kCutRows, held to the page's rows 0..PAGE_HEIGHT.
template <bool kCutRows>
int32_t loopRow(int32_t y) {
  if constexpr (kCutRows) return y < 0 ? 0 : y > PAGE_HEIGHT ? PAGE_HEIGHT : y;
  return y;
}

// The rows of s above the page (y0 < 0): its edges and texture moved on over them, as the
// span-clipping walk moves them; when its whole first half lies above, the second half is all that
// is left, started as that walk starts it.
void skipRowsAbove(TexturedRows& s, int32_t y0, int32_t y1, int32_t y2) {
  const int32_t k = (y1 < 0 ? y1 : 0) - y0;
  s.left = wrapAdd(s.left, wrapMul(k, s.leftStep));
  s.right = wrapAdd(s.right, wrapMul(k, s.rightStep));
  s.u += static_cast<uint32_t>(k) * s.rowDu;
  s.v += static_cast<uint32_t>(k) * s.rowDv;
  if (y1 >= 0) return;
  if (s.restartLeft) {
    s.left = s.restart;
    s.u = s.u2;
    s.v = s.v2;
  } else {
    s.right = s.restart;
  }
  const int32_t k2 = (y2 < 0 ? y2 : 0) - y1;
  s.left = wrapAdd(s.left, wrapMul(k2, s.leftStep2));
  s.right = wrapAdd(s.right, wrapMul(k2, s.rightStep2));
  s.u += static_cast<uint32_t>(k2) * s.rowDu2;
  s.v += static_cast<uint32_t>(k2) * s.rowDv2;
  s.leftStep = s.leftStep2;
  s.rightStep = s.rightStep2;
  s.rowDu = s.rowDu2;
  s.rowDv = s.rowDv2;
  s.end = s.end2;
  s.end2 = nullptr;
}

// Left-edge texture stepping and span drawing of the affine mappers. kTransposed: the texture is
// read with rows and columns swapped. kCutRows (the members with a rows loop only): corners may lie
// above, below or left of the page, none right of it, and the rows are cut to the page's.
template <bool kClipped, class Op, bool kTransposed = false, bool kCutRows = false>
struct AffinePainter {
  using C = Coord<kClipped>;
  const TexCorners* t;
  const uint16_t* tex;
  int32_t dUdx, dVdx, dUdy, dVdy;
  uint32_t u = 0, v = 0;          // 16.16 at the left edge of the current row
  uint32_t rowDu = 0, rowDv = 0;  // their change per row along the current left edge

  void startEdge(int corner, C slope) {
    const JobVertex& c = *t->c[corner];
    u = static_cast<uint32_t>(kTransposed ? c.v : c.u) << 16;
    v = static_cast<uint32_t>(kTransposed ? c.u : c.v) << 16;
    const int32_t s = static_cast<int32_t>(slope);
    rowDu = static_cast<uint32_t>(wrapAdd(dUdy, wrapMul(dUdx, s) >> 8));
    rowDv = static_cast<uint32_t>(wrapAdd(dVdy, wrapMul(dVdx, s) >> 8));
  }
  void skipRows(C k) {
    u += static_cast<uint32_t>(k) * rowDu;
    v += static_cast<uint32_t>(k) * rowDv;
  }
  void nextRow() {
    u += rowDu;
    v += rowDv;
  }
  void span(uint16_t* row, C l, C r) {
    uint32_t su = u, sv = v;
    if constexpr (kClipped) {
      C cut;
      if (!clipSpan(l, r, cut)) return;
      su += static_cast<uint32_t>(cut) * static_cast<uint32_t>(dUdx);
      sv += static_cast<uint32_t>(cut) * static_cast<uint32_t>(dVdx);
    } else if (l < 0) {
      // An edge rounded down past column 0 would write the end of the row above; the pixels
      // kept take the texels they had.
      su += static_cast<uint32_t>(-l) * static_cast<uint32_t>(dUdx);
      sv += static_cast<uint32_t>(-l) * static_cast<uint32_t>(dVdx);
      l = 0;
    }
    if (r < l) return;
    Op::span(row + l, static_cast<int32_t>(r - l + 1), tex, su << 8, sv, static_cast<uint32_t>(dUdx) << 8,
             static_cast<uint32_t>(dVdx));
  }
  // The two halves at once, through one record (on the console, one call of the member's ARM
  // rows loop): what walkTriangle does with startEdge and two walks of a half.
  void bothHalves(C y0, C y1, C y2, C X0, C X1, C s01, C s12, C s02,
                  bool middleLeft) requires(!kClipped && kRowsLoop<Op>) {
    uint16_t* page = drawState.targetPage->pixels;
    startEdge(0, middleLeft ? s01 : s02);
    TexturedRows s{.left = X0,
                   .right = X0,
                   .u = u,
                   .v = v,
                   .leftStep = middleLeft ? s01 : s02,
                   .rightStep = middleLeft ? s02 : s01,
                   .rowDu = rowDu,
                   .rowDv = rowDv,
                   .end = page + loopRow<kCutRows>(y1) * PAGE_WIDTH,
                   .du8 = static_cast<uint32_t>(dUdx) << 8,
                   .dv = static_cast<uint32_t>(dVdx),
                   .texture = tex,
                   .leftStep2 = middleLeft ? s12 : s02,
                   .rightStep2 = middleLeft ? s02 : s12,
                   .rowDu2 = rowDu,
                   .rowDv2 = rowDv,
                   .end2 = page + loopRow<kCutRows>(y2) * PAGE_WIDTH,
                   .restart = X1,
                   .u2 = 0,
                   .v2 = 0,
                   .restartLeft = middleLeft};
    if (middleLeft) {
      startEdge(1, s12);
      s.rowDu2 = rowDu;
      s.rowDv2 = rowDv;
      s.u2 = u;
      s.v2 = v;
    }
    if constexpr (kCutRows) {
      if (y0 < 0) skipRowsAbove(s, y0, y1, y2);
    }
    Op::rows(page + loopRow<kCutRows>(y0) * PAGE_WIDTH, s);
  }
};

}  // namespace

namespace {

template <class Op>
void texturedHalf(uint16_t* row, uint16_t* end, TexturedRows& s, int32_t leftStep, int32_t rightStep, uint32_t rowDu,
                  uint32_t rowDv) {
  for (; row != end; row += PAGE_WIDTH) {
    int32_t l = s.left >> 8;
    const int32_t r = s.right >> 8;
    uint32_t u8 = s.u << 8, v = s.v;
    if (l < 0) {
      // An edge rounded down past column 0 would write the end of the row above.
      u8 += static_cast<uint32_t>(-l) * s.du8;
      v += static_cast<uint32_t>(-l) * s.dv;
      l = 0;
    }
    if (r >= l) Op::span(row + l, r - l + 1, s.texture, u8, v, s.du8, s.dv);
    s.left = wrapAdd(s.left, leftStep);
    s.right = wrapAdd(s.right, rightStep);
    s.u += rowDu;
    s.v += rowDv;
  }
}

template <class Op>
void bothTexturedHalves(uint16_t* row, TexturedRows& s) {
  texturedHalf<Op>(row, s.end, s, s.leftStep, s.rightStep, s.rowDu, s.rowDv);
  if (s.end2 == nullptr) return;
  if (s.restartLeft) {
    s.left = s.restart;
    s.u = s.u2;
    s.v = s.v2;
  } else {
    s.right = s.restart;
  }
  texturedHalf<Op>(s.end, s.end2, s, s.leftStep2, s.rightStep2, s.rowDu2, s.rowDv2);
}

}  // namespace

void fillTexturedRows(uint16_t* row, TexturedRows& s) { bothTexturedHalves<StoreTexel>(row, s); }
void fillTexturedKeyedRows(uint16_t* row, TexturedRows& s) { bothTexturedHalves<KeyedTexel>(row, s); }

namespace {

// Corners for the rows loop though not all on the page: none right of the page nor far off it (edges,
// slopes and rows skipped then stay well inside 32 bits).
bool rowsLoopTakes(const JobVertex& a, const JobVertex& b, const JobVertex& c) {
  constexpr int32_t FAR = 1 << 20;
  auto fits = [](const JobVertex& j) { return j.x <= PAGE_WIDTH - 1 && j.x > -FAR && j.y > -FAR && j.y < FAR; };
  return fits(a) && fits(b) && fits(c);
}

uint32_t magnitude(int32_t x) { return x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x); }

// transposed: tex with rows and columns swapped, or null.
template <bool kClipped, class Op>
void fillAffine(const uint16_t* tex, const uint16_t* transposed) {
  if (jobFlat()) return;
  const TexCorners t = sortedJob();
  const JobVertex &a = *t.c[0], &b = *t.c[1], &c = *t.c[2];
  const int32_t h01 = wrapSub(b.y, a.y), h02 = wrapSub(c.y, a.y);
  const int32_t dx1 = wrapSub(b.x, a.x), dx2 = wrapSub(c.x, a.x);
  const int32_t d = wrapSub(wrapMul(dx2, h01), wrapMul(dx1, h02));
  if (d == 0) return;
  const int32_t w = divTruncSmall(2097152, d);
  const int32_t du1 = wrapSub(b.u, a.u), du2 = wrapSub(c.u, a.u);
  const int32_t dv1 = wrapSub(b.v, a.v), dv2 = wrapSub(c.v, a.v);

  const int32_t dUdx = wrapMul(w, wrapSub(wrapMul(du2, h01), wrapMul(du1, h02))) >> 5;
  const int32_t dVdx = wrapMul(w, wrapSub(wrapMul(dv2, h01), wrapMul(dv1, h02))) >> 5;
  const int32_t dUdy = wrapMul(w, wrapSub(wrapMul(du1, dx2), wrapMul(du2, dx1))) >> 5;
  const int32_t dVdy = wrapMul(w, wrapSub(wrapMul(dv1, dx2), wrapMul(dv2, dx1))) >> 5;
  const SortedRows rows{a.x, a.y, b.x, b.y, c.x, c.y};
  if constexpr (kClipped && kRowsLoop<Op>) {
    if (rowsLoopTakes(a, b, c)) {
      // The 32-bit walk gives the same edges here, and an edge between corners at most at column
      // 319 never reaches column 320, so the rows loop can draw it with its rows cut to the page.
      if (transposed != nullptr && magnitude(dVdx) > magnitude(dUdx)) {
        AffinePainter<false, Op, true, true> p{
            .t = &t, .tex = transposed, .dUdx = dVdx, .dVdx = dUdx, .dUdy = dVdy, .dVdy = dUdy};
        return walkTriangle<false>(rows, p);
      }
      AffinePainter<false, Op, false, true> p{
          .t = &t, .tex = tex, .dUdx = dUdx, .dVdx = dVdx, .dUdy = dUdy, .dVdy = dVdy};
      return walkTriangle<false>(rows, p);
    }
  }
  if (transposed != nullptr && magnitude(dVdx) > magnitude(dUdx)) {
    // The spans run down the texture more than across it: through the transposed copy, with u and v
    // swapped, each reads along a texture row (the same texels, fewer cache lines).
    AffinePainter<kClipped, Op, true> p{
        .t = &t, .tex = transposed, .dUdx = dVdx, .dVdx = dUdx, .dUdy = dVdy, .dVdy = dUdy};
    return walkTriangle<kClipped>(rows, p);
  }
  AffinePainter<kClipped, Op> p{.t = &t, .tex = tex, .dUdx = dUdx, .dVdx = dVdx, .dUdy = dUdy, .dVdy = dVdy};
  walkTriangle<kClipped>(rows, p);
}

}  // namespace

void fillTextured() {
  if (!jobOnPage()) return fillTexturedClipped();
  fillTexturedOnPageFast();
}
void fillTexturedOnPage() { fillAffine<false, StoreTexel>(drawState.textureA, drawState.textureATransposed); }
void fillTexturedClipped() { fillAffine<true, StoreTexel>(drawState.textureA, drawState.textureATransposed); }

void fillTexturedBlend() {
  if (!jobOnPage()) return fillTexturedBlendClipped();
  fillAffine<false, BlendTexel>(drawState.textureA, drawState.textureATransposed);
}
void fillTexturedBlendClipped() { fillAffine<true, BlendTexel>(drawState.textureA, drawState.textureATransposed); }

void fillTexturedKeyed() {
  if (!jobOnPage()) return fillTexturedKeyedClipped();
  fillAffine<false, KeyedTexel>(drawState.textureB, nullptr);
}
void fillTexturedKeyedClipped() { fillAffine<true, KeyedTexel>(drawState.textureB, nullptr); }
