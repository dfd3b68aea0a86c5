// Ending a run early as START would: a signal (headless), an output that cannot be written. The
// PC boards' register model reads the request as START held.
#pragma once

void requestStop();  // async-signal-safe
bool stopRequested();
