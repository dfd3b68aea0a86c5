// The loading screen, which is the opening part (part 0) of the show; its step and frame
// function are part 0's row (parts.h).
#pragma once

#include "base/page.h"

// One loading-screen frame at a start-up checkpoint: draws the opening picture with the
// progress bar at the checkpoint (clamped to 0..319), keeps it as the snapshot, presents
// it and flips the pages.
void showLoading(int checkpoint);
