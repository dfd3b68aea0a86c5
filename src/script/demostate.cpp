#include "script/demostate.h"

DemoState demoState = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 10, 6, 7, {}};
