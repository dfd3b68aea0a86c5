// The process around the show on a PC: safe standard descriptors, signals, ending a run early as
// START would, and the order of the end when something calls exit() in the middle of the run.
#pragma once

// Opens any of descriptors 0, 1 and 2 that is closed on /dev/null, so that no file, pipe or
// X connection opened later takes its number and receives what was meant for stdin/out/err.
void makeStandardDescriptorsSafe();

// SIGINT, SIGTERM and SIGHUP ask the run to stop (requestStop); the show then ends through its
// own shutdown, as START would, and every output is finished. Installed before the window opens,
// so the window's library leaves them alone.
void stopOnSignals();
// How many of those signals have come so far: a wait that the stop itself must not cut short
// (ffmpeg finishing the recording) ends on the next one.
long stopSignalsReceived();

// Work that must be done before exit handlers tear down the program's statics, when exit() is
// called while the show runs (Xlib calls it when the X server goes away): stopping our threads,
// removing unfinished outputs. Hooks run last registered first; at most a few.
void beforeExitTeardown(void (*hook)());
