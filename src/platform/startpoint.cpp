/*
 * Turns the text of a start point into a StartPoint and answers a catching-up run's questions
 * about it. No state is kept here: startPointReached and startPointProgress read the timeline,
 * while startPointWants reads the demo state and music clock to judge the frame about to be drawn.
 * Parsing folds part 0 and time 0 into SHOW_START, so a parsed PART or POSITION has a value above
 * zero.
 */
#include "platform/startpoint.h"

#include <cstdio>

#include "audio/music.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/framereads.h"
#include "script/timeline.h"

namespace {

constexpr uint32_t UNITS_PER_SECOND = 88200;
constexpr uint32_t MUSIC_END = partScripts[PART_COUNT - 1].end;  // the show ends just past it
constexpr int MAX_FRACTION_DIGITS = 6;

// Digits only, at most `limit` of them, at least one.
bool digits(const std::string& s, size_t limit, uint64_t& out) {
  // The callers' limits of 2 to 6 digits also keep the sum far from overflowing.
  if (s.empty() || s.size() > limit) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// Seconds with an optional fraction, as music-clock units rounded up: the first position at or
// past the time.
bool seconds(const std::string& s, uint64_t& units) {
  const size_t dot = s.find('.');
  uint64_t whole = 0, fraction = 0, scale = 1;
  // Without a dot, find gives npos and substr takes the whole text.
  if (!digits(s.substr(0, dot), 6, whole)) return false;
  if (dot != std::string::npos) {
    const std::string f = s.substr(dot + 1);
    if (!digits(f, MAX_FRACTION_DIGITS, fraction)) return false;
    for (size_t i = 0; i < f.size(); ++i) scale *= 10;
  }
  // Adding scale - 1 rounds up: "83.5" is 7,320,600 + 44,100 = 7,364,700 units, and "0.00001",
  // 0.882 of a unit, becomes 1.
  units = whole * UNITS_PER_SECOND + (fraction * UNITS_PER_SECOND + scale - 1) / scale;
  return true;
}

}  // namespace

// On failure only reason is written; out keeps its old value.
bool parseStartPoint(const std::string& text, StartPoint& out, std::string& reason) {
  // The longer prefix is tested first, since "part6" also begins with 'p' and would leave "art6"
  // as the number.
  const size_t letters = text.rfind("part", 0) == 0 ? 4 : text.rfind('p', 0) == 0 ? 1 : 0;
  if (letters > 0) {
    uint64_t part = 0;
    if (!digits(text.substr(letters), 2, part) || part > 10) {
      reason = "a part is part0 to part10 (or p0 to p10), not '" + text + "'";
      return false;
    }
    out = part == 0 ? StartPoint{} : StartPoint{StartPoint::PART, static_cast<uint32_t>(part)};
    return true;
  }
  const size_t colon = text.find(':');
  uint64_t units = 0, minutes = 0;
  bool ok = false;
  if (colon == std::string::npos) {
    ok = seconds(text, units);
  } else {
    const std::string rest = text.substr(colon + 1);
    // After a colon the seconds need two digits from 00 to 59, so "1:05" passes while "1:5" and
    // "1:60" are refused.
    ok = digits(text.substr(0, colon), 3, minutes) && rest.size() >= 2 && rest[0] >= '0' && rest[0] <= '5' &&
         rest[1] >= '0' && rest[1] <= '9' && (rest.size() == 2 || rest[2] == '.') && seconds(rest, units);
    units += minutes * 60 * UNITS_PER_SECOND;
  }
  if (!ok) {
    reason = "a start is a part (part6, p6) or a music time (83.5, 1:23.5), not '" + text + "'";
    return false;
  }
  if (units > MUSIC_END) {
    // A hundredth is 882 units. Rounding down keeps the time named in the message within the
    // music, so typing it back is accepted.
    const unsigned hundredths = static_cast<unsigned>(MUSIC_END / (UNITS_PER_SECOND / 100));
    char end[16];
    std::snprintf(end, sizeof end, "%u:%02u.%02u", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
    reason = std::string("the music ends at ") + end + ", so '" + text + "' is past the show";
    return false;
  }
  out = units == 0 ? StartPoint{} : StartPoint{StartPoint::POSITION, static_cast<uint32_t>(units)};
  return true;
}

int startPointProgress(const StartPoint& start) {
  // Both kinds become a music position; a target of 0 returns early, before it could be a divisor.
  const uint64_t target = start.kind == StartPoint::PART ? partStart(static_cast<int>(start.value)) : start.value;
  if (target == 0) return 999;
  const uint64_t p = static_cast<uint64_t>(timelinePosition()) * 1000 / target;
  return p > 999 ? 999 : static_cast<int>(p);
}

// A part is compared by the timeline's part, not by its start position; SHOW_START is reached at
// once.
bool startPointReached(const StartPoint& start) {
  switch (start.kind) {
    case StartPoint::PART: return timelinePart() >= static_cast<int>(start.value);
    case StartPoint::POSITION: return timelinePosition() >= start.value;
    default: return true;
  }
}

uint32_t startPointUnheard(const StartPoint& start) {
  // The device plays a sample some 0.1 to 0.15 s after the clock hands it out, so the frames
  // shown from the start point on are heard from samples much less than 2 s before it.
  constexpr uint32_t HEARD_BEFORE = 2 * UNITS_PER_SECOND;
  const uint32_t target = start.kind == StartPoint::PART       ? partStart(static_cast<int>(start.value))
                          : start.kind == StartPoint::POSITION ? start.value
                                                               : 0;
  // Guards the unsigned subtraction from wrapping: a start at 5 s gives 441,000 - 176,400 =
  // 264,600, and one within the first 2 s gives 0.
  return target > HEARD_BEFORE ? target - HEARD_BEFORE : 0;
}

bool startPointWants(const StartPoint& start) {
  const int part = demoState.part;
  const uint32_t t = musicPosition();
  switch (start.kind) {
    case StartPoint::PART: {
      const int shown = static_cast<int>(start.value);
      // The part's first frame is itself wanted; an earlier one only if something in that part
      // reads it, hence the same part at both ends of the range.
      return part >= shown || frameReadLater(part, t, shown, shown);
    }
    case StartPoint::POSITION: {
      // Past this test the start value is above t, hence at least 1, so the subtraction below
      // cannot wrap.
      if (t >= start.value) return true;
      // The frame shown follows a step at a position from t up to the start point's.
      const int first = partAfterStep(part, t), last = partAtPosition(start.value - 1);
      // The last part is raised to the first if it lies before it, so the range is never reversed.
      return frameReadLater(part, t, first, last > first ? last : first);
    }
    default: return true;
  }
}
