// Stand-in until the timeline lands: a cleared frame, and no script yet.
#include <cstring>

#include "script/timeline.h"

void drawCurrentPart(Page* frame) { std::memset(frame->pixels, 0, sizeof frame->pixels); }
void runTimeline(uint32_t) {}
