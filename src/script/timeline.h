// The timeline: part dispatch and the once-per-frame step on the music clock.
#pragma once

#include <cstdint>

#include "runtime/page.h"

void drawCurrentPart(Page* frame);
void runTimeline(uint32_t position);
