// The start-up sequence: builds every table and object behind the loading screen,
// starts the music and sets up part 1.
#pragma once

#include "base/page.h"

void runStartup(Page* frame);
