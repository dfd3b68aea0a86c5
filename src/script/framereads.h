// Which frames a jump that does not show them must still draw, from what each part's frames read
// of earlier frames (partRows' last column). A frame not shown is drawn for its state alone
// (timeline, counters, animation, set-up, the drawing state it leaves) unless a frame shown
// later reads its picture.
#pragma once

#include <cstdint>

#include "script/cues.h"

// The part a timeline step at music position t leaves the show in, from `part`: the next one
// once t is past the part's end.
constexpr int partAfterStep(int part, uint32_t t) {
  return part < PART_COUNT - 1 && t > partScripts[part].end ? part + 1 : part;
}

// The part whose frame follows a step at position t, for a show in step with the clock.
constexpr int partAtPosition(uint32_t t) {
  int p = 0;
  while (p < PART_COUNT - 1 && t > partScripts[p].end) ++p;
  return p;
}

// Whether the frame `part` is about to draw at music position t, which is not shown, is read
// by the frame shown later, which one of the parts firstShown..lastShown draws. In lock-step
// the clock stands still while a frame is drawn, so t is also the position of the frame's step.
// The reads go one frame deep into a part: the part before a READS_FRAME_BEFORE part reads no
// earlier frames itself (the parts' test holds the table to that).
bool frameReadLater(int part, uint32_t t, int firstShown, int lastShown);
