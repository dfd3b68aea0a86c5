#include "platform/traceline.h"

#include <cstdio>

// Plain unsigned long (long) formats: newlib's <cinttypes> macros need a header it does not
// include itself.
void formatTraceLine(char (&line)[TRACE_LINE_BYTES], long frame, uint32_t position, int part, int cue, uint64_t hash) {
  std::snprintf(line, sizeof line, "%ld %lu %d %d %016llx\n", frame, static_cast<unsigned long>(position), part, cue,
                static_cast<unsigned long long>(hash));
}
