/*
 * Holds the single show state; a reset replaces it whole, snapshot included.
 */
#include "script/demostate.h"

DemoState demoState;

void resetDemoState() { demoState = DemoState{}; }
