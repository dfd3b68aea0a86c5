// Random lines through the anti-aliased line clipper and every line drawer: nothing may be
// written outside the page. The clip rectangle varies inside the page, as it may.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/tables.h"
#include "fx2d/drawstate.h"
#include "guardedpage.h"
#include "raster/lines.h"

namespace {
GuardedPage frame;
uint16_t ramp[64];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t which = in.u8();
  int32_t x0 = in.i32(), y0 = in.i32(), x1 = in.i32(), y1 = in.i32();
  // A clip rectangle inside the page (corners in either order).
  int32_t cx0 = in.u8() * (PAGE_WIDTH - 1) / 255, cx1 = in.u8() * (PAGE_WIDTH - 1) / 255;
  int32_t cy0 = in.u8() * (PAGE_HEIGHT - 1) / 255, cy1 = in.u8() * (PAGE_HEIGHT - 1) / 255;
  if (cx1 < cx0) std::swap(cx0, cx1);
  if (cy1 < cy0) std::swap(cy0, cy1);
  const uint32_t colour = in.u32();
  const int32_t phase = in.u8() % 27;  // the callers' phases: 0..26

  for (int i = 0; i < 64; ++i) ramp[i] = static_cast<uint16_t>(i * 1031 + 1);
  frame.reset(0x1234);
  setTargetPage(&frame.page);
  setRamp(ramp);
  setColour(colour);
  setClipRect(cx0, cy0, cx1, cy1);
  switch (which % 5) {
    case 0: clipAALine(&x0, &y0, &x1, &y1); break;
    case 1: drawAALine(&x0, &y0, &x1, &y1); break;  // ends inside the clip rectangle or nothing
    case 2: drawAddLine(&x0, &y0, &x1, &y1); break;
    case 3: drawAddLineColour(colour, x0, y0, x1, y1); break;
    default:
      // Bases the callers keep on the page: a band of 26 plus the phase.
      drawBarsH(static_cast<int32_t>(static_cast<uint32_t>(x0) % (PAGE_HEIGHT - 52)), colour, phase,
                static_cast<uint32_t>(y0));
      drawBarsV(static_cast<int32_t>(static_cast<uint32_t>(x1) % (PAGE_WIDTH - 52)), colour, phase,
                static_cast<uint32_t>(y1));
  }
  frame.check();
  return 0;
}
