// Runs the show on the board the options choose, with the captures they ask for.
#pragma once

#include "platform/frontend/options.h"

// The process's exit status: 0, or 1 with one line on stderr when the surroundings fail
// (no display, an output that cannot be written).
int runProgram(const Options& options);

// The whole command line: parses, prints help or errors (exit status 2), runs.
int afterglowMain(int argc, const char* const argv[]);
