// Part 1: the wired figure in a shaded tunnel between letterbox bars and scrolling bands, the
// loading screen wiped away band by band at its start and a fade to white at its end.
#include <cstring>

#include "audio/music.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "raster/tunnel.h"
#include "runtime/pageutil.h"
#include "script/demostate.h"
#include "script/partdraw.h"
#include "script/parts.h"
#include "script/setup.h"

namespace {

constexpr Placement PLACEMENTS[] = {
    {108, 140, -190000, 5},  // cue 0
    {118, 130, -110000, 6},  // cue 1
    {178, 120, -70000, 6},   // cue 2
    {118, 130, -110000, 6},  // cue 3
    {178, 120, -70000, 6},   // cue 4
    {128, 110, -90000, 6},   // cue 5 and above
};
constexpr int PLACEMENT_ROWS = sizeof PLACEMENTS / sizeof PLACEMENTS[0];

constexpr int WIPE_BAND_PIXELS = 30 * PAGE_WIDTH;
constexpr int SNAPSHOT_PIXELS = FRAME_COPY_BYTES / 2;  // rows 0..235
// The last band of the wipe reaches row 239, past the snapshot's 236 rows, while k < 1280.
constexpr int32_t WIPE_PAST_SNAPSHOT = 8 * WIPE_BAND_PIXELS - SNAPSHOT_PIXELS;

// Full-height copy of the snapshot with black rows 236..239, for the wipe steps that reach them.
alignas(16) uint16_t wipeSource[PAGE_PIXELS];

// The loading screen shrinks band by band; the wipe never reads past the snapshot.
void wipeSnapshot(int32_t k) {
  const uint16_t* image = reinterpret_cast<const uint16_t*>(demoState.snapshot);
  if (k < WIPE_PAST_SNAPSHOT) {
    std::memcpy(wipeSource, demoState.snapshot, FRAME_COPY_BYTES);
    std::memset(wipeSource + SNAPSHOT_PIXELS, 0, (PAGE_PIXELS - SNAPSHOT_PIXELS) * sizeof(uint16_t));
    image = wipeSource;
  }
  wipeBands(image, k);
}

}  // namespace

void framePart1(Page* page) {
  setOrbitMode(0);
  setTargetPage(page);
  TransformSet& transforms = *currentTransforms;
  transforms.matrix[1] = transforms.matrix[0];  // both vertex groups turn alike this frame

  drawTunnelShaded(transforms.matrix[0], textureIndex1, shadeTable1, demoState.countB, 25);

  setTextureA(texture7);
  selectObject(10);
  setSpin(0, 15, 6, -21);
  setSpin(2, -50, 44, -27);
  setSpin(3, 44, -54, 25);
  setMaterialMode(1, 0);
  setMaterialMode(2, 1);
  drawCurrentObject(PLACEMENTS[cueRow(demoState.cue, PLACEMENT_ROWS)]);

  drawLetterbox(22, 219, 237);  // rows 238 and 239 keep what the page held
  drawScrollingBands((musicPosition() >> 11) % PAGE_WIDTH);

  if (demoState.cue == 0) wipeSnapshot(static_cast<int32_t>(musicPosition() >> 15) * 640);
  if (demoState.cue == 5) {
    const uint32_t t = musicPosition();
    if (t > 1760000) brightenPage(static_cast<uint16_t>((t - 1760000) >> 12));
  }
}
