// Random PolyJobs through the clipper, the two dispatchers and every filler: nothing may be
// written outside the page; on an on-page triangle each plain flat and affine filler draws exactly
// what its span-clipping twin draws, and every plain filler draws the same pixels eight columns to
// the right when the triangle is moved there (only the pixels of a span left of column 0 go
// undrawn). The OR walk and the perspective mapper differ from their twins by design at column 0.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/tables.h"
#include "fx2d/drawstate.h"
#include "guardedpage.h"
#include "raster/drawjob.h"

namespace {

GuardedPage frame;
uint16_t texture[TEXTURE_TEXELS];
Page plainPage;

constexpr int SHIFT = 8;

void (*const ROUTES[])() = {clipAndDrawJob, drawJobScissored, drawJob};

bool onPage(const JobVertex& v) { return v.x >= 0 && v.x < PAGE_WIDTH && v.y >= 0 && v.y < PAGE_HEIGHT; }

// Runs fill on the job over a fresh page; aborts if it wrote outside the page (guardedpage.h).
void run(void (*fill)(), const PolyJob& job) {
  frame.reset(0x1234);
  polyJob = job;
  fill();
  frame.check();
}

}  // namespace

// The tables the code under test reads, built once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  buildReciprocalTable();
  for (int i = 0; i < TEXTURE_TEXELS; ++i) texture[i] = static_cast<uint16_t>(i | 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t route = in.u8();
  const uint8_t mode = in.u8();
  const uint8_t perspective = in.u8();
  const uint32_t colour = in.u32() | 1;  // never 0, so every pixel a filler touches shows
  PolyJob job;
  for (JobVertex& v : job.v) v = {in.i32(), in.i32(), in.i32(), in.i32(), in.i32()};

  setTargetPage(&frame.page);
  setClipRect(0, 0, PAGE_WIDTH - 1, PAGE_HEIGHT - 1);
  setDepthRange(-50000, 50000);
  setPerspective(perspective & 1);
  setMaterialMode(mode % 8, 0);
  drawState.materialIndex = 0;
  setColour(colour);
  setTextureA(texture);
  setTextureB(texture);

  run(ROUTES[route % 3], job);
  if (onPage(job.v[0]) && onPage(job.v[1]) && onPage(job.v[2])) {
    PolyJob moved = job;
    for (JobVertex& v : moved.v) v.x += SHIFT;
    const bool movable = onPage(moved.v[0]) && onPage(moved.v[1]) && onPage(moved.v[2]);
    for (const FillerTwins& t : FILLER_TWINS) {
      run(t.plain, job);
      std::memcpy(&plainPage, &frame.page, sizeof plainPage);
      if (t.sameOnPage) {
        run(t.clipped, job);
        if (std::memcmp(&plainPage, &frame.page, sizeof plainPage) != 0) std::abort();
      }
      if (!movable) continue;
      run(t.plain, moved);
      for (int y = 0; y < PAGE_HEIGHT; ++y) {
        const uint16_t* here = plainPage.pixels + y * PAGE_WIDTH;
        if (std::memcmp(here, frame.page.pixels + y * PAGE_WIDTH + SHIFT, (PAGE_WIDTH - SHIFT) * 2) != 0) std::abort();
      }
    }
  }
  return 0;
}
