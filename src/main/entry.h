// The program's life on any board: start-up behind the loading screen, the frame loop until START
// or the end of the script, then shutdown and the launcher.
#pragma once

#include "base/page.h"

// Runs the whole show on the current board. Returns 0 when the launcher cannot replace the
// process (on the PC boards, which have none, that is the normal end).
int runShow();

// Working directory /usr/gp2x, then the console's launcher in place of the process; returns
// only if that fails (always on the PC boards).
void startLauncher();

// Puts back what a run of the show changes and start-up does not set again, so that runShow may
// run again in the same process (the PC's and the web page's replays and jumps). The console
// runs the show once and never calls it.
void resetShowState();

// The two halves of runShow after start-up, for the boards' tests.
void runFrameLoop(Page* frame);
void shutDown(Page* frame);
