/*
 * Latches a stop request in a flag that nothing here clears.
 */
#include "platform/stop.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t stopFlag = 0;
}

void requestStop() { stopFlag = 1; }
bool stopRequested() { return stopFlag != 0; }
