// Stand-in until the start-up sequence lands: nothing to build yet.
#include "runtime/startup.h"

void runStartup(Page*) {}
