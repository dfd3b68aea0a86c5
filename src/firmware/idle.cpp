// The firmware runs flat out: a step with nothing to do is followed by the next step at once.
#include "firmware.h"

void firmwareIdle() {}
