// Drawing the PolyJob: filler choice by material mode, and clipping against the clip volume.
#pragma once

#include "raster/polyjob.h"

// Draws polyJob, whose corners all lie inside the clip volume, with the filler of the current
// material's mode. A materialIndex of 16 or more draws nothing.
void drawJob();

// As drawJob, but with the span-clipping fillers, which keep every span on the page.
void drawJobScissored();

// Draws polyJob when some corner may lie outside the clip volume: drops it when all corners are
// beyond one bound, splits it at a crossed depth plane, and otherwise clips its spans to the page.
void clipAndDrawJob();
