// Stand-in frame functions until the parts land: each draws a cleared frame.
#include <cstring>

#include "fx2d/drawstate.h"
#include "script/parts.h"
#include "script/setup.h"

namespace {
// Runs the part's set-up although nothing is drawn, so that the cue, spins and counters hold that
// part's starting values when the timeline steps them. The sizeof covers the whole picture only
// while pixels is an array member of Page.
void clearedFrame(Page* page, int part) {
  setUpPart(part);
  setTargetPage(page);
  std::memset(page->pixels, 0, sizeof page->pixels);
}
}  // namespace

void framePart1(Page* page) { clearedFrame(page, 1); }
void framePart2(Page* page) { clearedFrame(page, 2); }
void framePart3(Page* page) { clearedFrame(page, 3); }
void framePart4(Page* page) { clearedFrame(page, 4); }
void framePart5(Page* page) { clearedFrame(page, 5); }
void framePart6(Page* page) { clearedFrame(page, 6); }
void framePart7(Page* page) { clearedFrame(page, 7); }
void framePart8(Page* page) { clearedFrame(page, 8); }
void framePart9(Page* page) { clearedFrame(page, 9); }
void framePart10(Page* page) { clearedFrame(page, 10); }
