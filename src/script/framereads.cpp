/*
 * Looks one timeline step ahead to find which part would read the picture.
 */
#include "script/framereads.h"

#include "script/parts.h"

bool frameReadLater(int part, uint32_t t, int firstShown, int lastShown) {
  const auto mayShow = [&](int p) { return p >= firstShown && p <= lastShown; };
  const bool lastOfPart = partAfterStep(part, t) != part;
  if (!lastOfPart && partRows[part].reads != READS_NONE && mayShow(part)) return true;
  // partAfterStep never leaves the last part, so part + 1 is a valid row here.
  return lastOfPart && partRows[part + 1].reads == READS_FRAME_BEFORE && mayShow(part + 1);
}
