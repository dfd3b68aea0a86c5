// The timeline: part dispatch and the once-per-frame step on the music clock.
#pragma once

#include <cstdint>

#include "base/page.h"

void drawCurrentPart(Page* frame);
void runTimeline(uint32_t position);
// The music position of the last timeline step (0 before the first): the position that chose
// the current part and cue, which a trace line should pair with them.
uint32_t timelinePosition();
// The part the last timeline step began in, which drew that frame (0 before the first step).
int timelinePart();
// Back to before the first step, for a show that runs again in the same process.
void resetTimeline();
