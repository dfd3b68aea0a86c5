/*
 * Formats one trace line, with the hash padded to 16 hex digits: 255 becomes 00000000000000ff.
 */
#include "platform/frontend/traceline.h"

#include <cinttypes>
#include <cstdio>

void formatTraceLine(char (&line)[TRACE_LINE_BYTES], long frame, uint32_t position, int part, int cue,
                     uint64_t hash) {
  std::snprintf(line, sizeof line, "%ld %" PRIu32 " %d %d %016" PRIx64 "\n", frame, position, part, cue, hash);
}
