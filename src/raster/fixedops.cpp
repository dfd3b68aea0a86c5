#include "raster/fixedops.h"

// Stand-in until the engine's reciprocal table is on main: the same entries, computed.
int32_t edgeReciprocal(int64_t h) { return h == 0 ? 65536 : static_cast<int32_t>(65536 / h); }
