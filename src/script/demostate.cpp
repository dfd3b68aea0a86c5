#include "script/demostate.h"


DemoState demoState = {
    .part = 0,
    .cue = 0,
    .finished = 0,
    .loadProgress = 0,
    .phase = 0,
    .tick = 0,
    .countA = 0,
    .countB = 0,
    .countC = 0,
    .countD = 3,
    .animFrame = 0,
    .dropCount = 0,
    .p4FrameA = 10,
    .p4FrameB = 6,
    .p4FrameC = 7,
    .snapshot = {},
};
