#include "raster/drawjob.h"

#include "raster/fixedops.h"
#include "raster/flatfill.h"
#include "raster/texfill.h"

PolyJob polyJob;

namespace {

// The mode of the current material, or false when the material has no modeTable entry.
bool currentMode(int32_t& mode) {
  if (drawState.materialIndex >= 16) return false;
  mode = drawState.modeTable[drawState.materialIndex];
  return true;
}

// Inputs of the depth split are saturated here, far beyond any picture's values, so that no
// product below can overflow 64 bits; values inside the range are used as they are.
constexpr int64_t SPLIT_LIMIT = int64_t{1} << 30;
int64_t saturated(int64_t v) { return v < -SPLIT_LIMIT ? -SPLIT_LIMIT : v > SPLIT_LIMIT ? SPLIT_LIMIT : v; }

// A point on the edge from l to o where the depth reaches zp. Screen position is linear in depth;
// the texture coordinates go through their depth-weighted values ul, vl, uo, vo.
JobVertex depthPoint(const JobVertex& l, const JobVertex& o, int64_t ul, int64_t vl, int64_t uo, int64_t vo,
                     int32_t zp) {
  const int64_t z = saturated(zp), lz = saturated(l.z), lx = saturated(l.x), ly = saturated(l.y);
  const int64_t t = z - lz;
  const int64_t d = saturated(o.z) - lz;  // 0 only where both depths saturate alike, and then t is 0
  auto along = [&](int64_t from, int64_t to) { return d == 0 ? from : from + (saturated(to) - from) * t / d; };
  const int64_t up = along(saturated(ul), uo);
  const int64_t vp = along(saturated(vl), vo);
  JobVertex p;
  p.x = static_cast<int32_t>(along(lx, o.x));
  p.y = static_cast<int32_t>(along(ly, o.y));
  p.z = zp;
  p.u = static_cast<int32_t>((z * up) >> 8);
  p.v = static_cast<int32_t>((z * vp) >> 8);
  return p;
}

// The flat fillers take the corners they draw; these hand them polyJob's.
template <void (*FILL)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*)>
void fillJobCorners() {
  JobVertex* v = polyJob.v;
  FILL(&v[0].x, &v[0].y, &v[1].x, &v[1].y, &v[2].x, &v[2].y);
}

}  // namespace

extern constexpr FillerTwins FILLER_TWINS[FILLER_KINDS] = {
    {fillJobCorners<fillFlat>, fillJobCorners<fillFlatClipped>, true},
    {fillJobCorners<fillFlatOr>, fillJobCorners<fillFlatOrClipped>, false},
    {fillTextured, fillTexturedClipped, true},
    {fillTexturedBlend, fillTexturedBlendClipped, true},
    {fillTexturedKeyed, fillTexturedKeyedClipped, true},
    {fillPerspective, fillPerspectiveClipped, false},
};

namespace {

// The current material's filler. Each case names its kind as a constant of the constant table, so
// it compiles to the filler's own call, as a switch of calls would.
template <bool kClipped>
void fillCurrentMode() {
  int32_t mode;
  if (!currentMode(mode)) return;
  const auto fill = [](FillerKind k) { (kClipped ? FILLER_TWINS[k].clipped : FILLER_TWINS[k].plain)(); };
  switch (mode) {
    case MODE_FLAT: return fill(FILL_FLAT);
    case MODE_FLAT_OR: return fill(FILL_FLAT_OR);
    case MODE_TEX_BLEND: return fill(FILL_TEX_BLEND);
    case MODE_TEX_KEYED: return fill(FILL_TEX_KEYED);
    default:
      if (drawState.perspective == 1) return fill(FILL_PERSPECTIVE);
      return fill(FILL_TEXTURED);
  }
}

}  // namespace

void drawJob() { fillCurrentMode<false>(); }

void drawJobScissored() { fillCurrentMode<true>(); }

void clipAndDrawJob() {
  for (;;) {
    JobVertex* v = polyJob.v;
    uint32_t code[3];
    for (int i = 0; i < 3; ++i) code[i] = jobOutcode(v[i].x, v[i].y, v[i].z);
    if ((code[0] | code[1] | code[2]) == 0) return drawJob();
    if ((code[0] & code[1] & code[2]) != 0) return;

    // Depth-weighted texture coordinates of every corner.
    int64_t uw[3], vw[3];
    for (int i = 0; i < 3; ++i) {
      const int64_t iz = divTrunc(65536, v[i].z);
      uw[i] = (static_cast<int64_t>(v[i].u) * 256 * iz) >> 16;
      vw[i] = (static_cast<int64_t>(v[i].v) * 256 * iz) >> 16;
    }

    // The lone corner L and the depth plane crossed by the edges leaving it.
    const int outside = (code[0] != 0) + (code[1] != 0) + (code[2] != 0);
    int lone;
    uint32_t planeBits;
    if (outside == 1) {
      lone = code[0] ? 0 : code[1] ? 1 : 2;
      planeBits = code[lone];
    } else {
      lone = outside == 3 ? 2 : (code[0] == 0 ? 0 : code[1] == 0 ? 1 : 2);
      planeBits = code[(lone + 1) % 3] & code[(lone + 2) % 3];
    }
    int32_t zp;
    if (planeBits & OUT_ZMIN) zp = drawState.clipZMin;
    else if (planeBits & OUT_ZMAX) zp = drawState.clipZMax;
    else return drawJobScissored();

    const int i = lone, j = (lone + 1) % 3, k = (lone + 2) % 3;
    const JobVertex vi = v[i], vj = v[j], vk = v[k];
    const JobVertex pij = depthPoint(vi, vj, uw[i], vw[i], uw[j], vw[j], zp);
    const JobVertex pik = depthPoint(vi, vk, uw[i], vw[i], uw[k], vw[k], zp);
    if (outside == 1) {
      // The kept part is a quadrilateral: two triangles.
      polyJob = PolyJob{{pik, vj, vk}};
      clipAndDrawJob();
      polyJob = PolyJob{{pij, vj, pik}};
    } else {
      polyJob = PolyJob{{vi, pij, pik}};
    }
  }
}
