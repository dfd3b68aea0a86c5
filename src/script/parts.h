// The frame functions of parts 1 to 10: each draws one frame of its part into the page.
// Parts 2 to 10 run their one-time set-up first.
#pragma once

#include "base/page.h"

void framePart1(Page* page);
void framePart2(Page* page);
void framePart3(Page* page);
void framePart4(Page* page);
void framePart5(Page* page);
void framePart6(Page* page);
void framePart7(Page* page);
void framePart8(Page* page);
void framePart9(Page* page);
void framePart10(Page* page);
