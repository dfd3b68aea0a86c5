// The loading screen, which is the opening part (part 0) of the show.
#pragma once

#include "base/page.h"

// One loading-screen frame at a start-up checkpoint: draws the opening picture with the
// progress bar at the checkpoint (clamped to 0..319), keeps it as the snapshot, presents
// it and flips the pages.
void showLoading(int checkpoint);

// The frame function of part 0: one frame of the opening picture into the page.
void drawOpeningPart(Page* page);
