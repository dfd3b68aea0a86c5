// Drawing the PolyJob: filler choice by material mode, and clipping against the clip volume.
#pragma once

#include "raster/polyjob.h"

// The fillers of one kind, each drawing polyJob: the plain one, for corners inside the clip
// volume, and its span-clipping twin, which keeps every span on the page. sameOnPage: on a
// triangle inside the page the two draw the same pixels (the OR walk and the perspective mapper
// start their spans differently at column 0, by design).
struct FillerTwins {
  void (*plain)();
  void (*clipped)();
  bool sameOnPage;
};
enum FillerKind {
  FILL_FLAT,
  FILL_FLAT_OR,
  FILL_TEXTURED,
  FILL_TEX_BLEND,
  FILL_TEX_KEYED,
  FILL_PERSPECTIVE,
  FILLER_KINDS
};
extern const FillerTwins FILLER_TWINS[FILLER_KINDS];

// Draws polyJob, whose corners all lie inside the clip volume, with the filler of the current
// material's mode: MODE_FLAT, MODE_FLAT_OR, MODE_TEX_BLEND and MODE_TEX_KEYED their own kind,
// every other mode the texture mapper, or the perspective mapper when drawState's perspective
// switch is 1. A materialIndex of 16 or more draws nothing.
void drawJob();

// As drawJob, but with the span-clipping fillers, which keep every span on the page.
void drawJobScissored();

// Draws polyJob when some corner may lie outside the clip volume: drops it when all corners are
// beyond one bound, splits it at a crossed depth plane, and otherwise clips its spans to the page.
void clipAndDrawJob();
