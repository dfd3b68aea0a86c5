// Runs each part's one-time set-up (its row's setUp, in the part's own file) once a run, after the
// steps every set-up shares.
#pragma once

#include <cstdint>

#include "script/cues.h"

// Once-only flags, one a part; flag p = 1 once part p has been set up. They start at 0 and
// nothing clears them: each part is set up once a run.
extern uint8_t partSetUpDone[PART_COUNT];

// Sets up part p (1 to PART_COUNT - 1; part 0 is start-up's) the first time it is called for p;
// any later call, and any other p, does nothing.
void setUpPart(int p);
