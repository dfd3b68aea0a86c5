// Where a run starts to show the show: at its start, at the first frame of a part, or at the
// first frame whose music position is at or past a time. The frames before it are played in
// lock-step, drawn but not shown, so the frames from it on are exactly those of a whole run.
#pragma once

#include <cstdint>
#include <string>

struct StartPoint {
  enum Kind { SHOW_START, PART, POSITION };
  Kind kind = SHOW_START;
  uint32_t value = 0;  // PART: 1..10; POSITION: music position (88,200 a second), above 0
};

// "part6" or "p6" (part 0, the loading screen, is the start of the show), or a music time as
// seconds ("83.5") or minutes and seconds ("1:23.5"), up to the music's end (2:25.12). False
// with a one-line reason (no "afterglow:" before it) when the text is none of these.
bool parseStartPoint(const std::string& text, StartPoint& out, std::string& reason);

// Whether the frame being flipped now is at or past the start point: the timeline's last step
// ran in that part (it drew the frame), or on a music position at or past that time.
bool startPointReached(const StartPoint& start);

// Whether the frame about to be drawn, on the way to the start point in lock-step, is the first
// frame shown or one that a frame shown later reads (script/framereads.h).
bool startPointWants(const StartPoint& start);

// The stream samples a run from the start point never hears (setDecoderSkip): those handed out
// more than two seconds before the start point's music position, or none.
uint32_t startPointUnheard(const StartPoint& start);

// How far the show has come towards the start point, in per mille of its music position (999
// at most): for a progress note.
int startPointProgress(const StartPoint& start);
