// The PC boards: the decoder library uses the C heap, which needs no reset.
#include "audio/decodermemory.h"

void resetDecoderMemory() {}
