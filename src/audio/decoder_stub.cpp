// Stand-in until the decoder side lands: never has anything to do.
#include "audio/decoder.h"

bool decoderStep() { return false; }
