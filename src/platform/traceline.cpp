#include "platform/traceline.h"

#include <cinttypes>
#include <cstdio>

#include "platform/picture.h"
#include "script/demostate.h"
#include "script/timeline.h"

void formatTraceLine(char (&line)[TRACE_LINE_BYTES], long frame, const uint16_t* page) {
  std::snprintf(line, sizeof line, "%ld %" PRIu32 " %d %d %016" PRIx64 "\n", frame, timelinePosition(),
                demoState.part, demoState.cue, pictureHash(page));
}
