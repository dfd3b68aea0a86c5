// What each part's frames read of the frames drawn before them, and so which frames a jump that
// does not show them must still draw. A frame not shown is drawn for its state alone (timeline,
// counters, animation, set-up, the drawing state it leaves) unless a frame shown later reads
// its picture.
#pragma once

#include <cstdint>

#include "script/cues.h"

enum EarlierFrames : uint8_t {
  READS_NONE,          // each frame paints all it shows before it reads any of its picture
  READS_OWN_PART,      // each frame reads what the part's frame before it drew
  READS_FRAME_BEFORE,  // each frame, the part's first too, reads the page the frame before left
};

inline constexpr EarlierFrames PART_READS[PART_COUNT] = {
    READS_NONE,      // 0: picture 6 over the whole page first
    READS_NONE,      // 1: the tunnel, bars and bands over the rows shown; the wipe reads the loading snapshot
    READS_NONE,      // 2: picture 9 first
    READS_OWN_PART,  // 3: the screen's faces show texture 3, a copy of the frame before's picture, which
                     //    no later part reads
    READS_NONE,      // 4: the letterbox and the tunnel first
    READS_NONE,      // 5: picture 11 first
    READS_FRAME_BEFORE,  // 6: texture 5 is a tinted copy of the page as the frame before left it (at the
                         //    part's first frame part 5's last, flash and all); no later part reads it
    READS_NONE,          // 7: picture 7 first
    READS_NONE,          // 8: a cleared page; the echoes copy this frame's own rows
    READS_NONE,          // 9: picture 12 first; the echo stretches this frame's own rows
    READS_NONE,          // 10: a cleared page
};

// The frames read are one frame deep at a part's start: the last frame of the part before a
// READS_FRAME_BEFORE part reads nothing earlier itself.
constexpr bool readsStopAtPartStarts() {
  for (int p = 1; p < PART_COUNT; ++p) {
    if (PART_READS[p] == READS_FRAME_BEFORE && PART_READS[p - 1] != READS_NONE) return false;
  }
  return true;
}
static_assert(readsStopAtPartStarts());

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
constexpr bool frameReadLater(int part, uint32_t t, int firstShown, int lastShown) {
  const auto mayShow = [&](int p) { return p >= firstShown && p <= lastShown; };
  const bool lastOfPart = partAfterStep(part, t) != part;
  if (!lastOfPart && PART_READS[part] != READS_NONE && mayShow(part)) return true;
  return lastOfPart && PART_READS[part + 1] == READS_FRAME_BEFORE && mayShow(part + 1);
}
