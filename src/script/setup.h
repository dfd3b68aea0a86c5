// The one-time set-up of each part: drawing state, ramps, transforms, path and counters.
#pragma once

#include <cstdint>

// Once-only flags, index 0..10; flag p = 1 once part p has been set up. They start at 0 and
// nothing clears them: each part is set up once a run.
extern uint8_t partSetUpDone[11];

// Sets up part p (1..10) the first time it is called for p; any later call, and any p
// outside 1..10, does nothing.
void setUpPart(int p);
