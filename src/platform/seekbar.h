// The window's seek bar, drawn by the board over the displayed picture (never into the show's
// frame, so traces, screenshots and recordings stay the show's own): the music time and the
// whole length, the track with the parts' starts marked and numbered, and a knob at the time
// shown. It appears when the pointer moves over the picture (or on a tap, or an arrow key) and
// hides a few seconds later, and while the show plays untouched. A click or a drag on it seeks
// there, by the same exact catch-up as --start.
//
// Here is what it looks like and where it lies, in the output's pixels; the board draws the
// rectangles it gives.
#pragma once

#include <cstdint>

constexpr int64_t SEEK_BAR_SHOWN_MICROS = 3'000'000;  // after the last touch
constexpr uint32_t SEEK_STEP = 5 * 88'200;            // the arrow keys' step: 5 s of the music clock

struct BarRect {
  int x, y, w, h;
  uint32_t rgba;  // 0xRRGGBBAA
};

class SeekBar {
 public:
  // The picture's place in the output, which the bar lies at the bottom of.
  void place(int x, int y, int w, int h);
  bool inPicture(int x, int y) const;
  bool onBar(int x, int y) const;
  // The music position under column x, clamped to the music's length.
  uint32_t positionAt(int x) const;
  // The bar's rectangles for the music position shown (at most MAX_RECTS).
  static constexpr int MAX_RECTS = 1024;
  int draw(uint32_t position, BarRect* out) const;

  // Touches keep it up for a while; a drag keeps it up until released.
  void touched(int64_t now) { shownUntil_ = now + SEEK_BAR_SHOWN_MICROS; }
  bool visible(int64_t now) const { return dragging || now < shownUntil_; }
  bool dragging = false;
  uint32_t dragPosition = 0;

 private:
  int trackX(uint32_t position) const;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0, unit_ = 1;
  int trackLeft_ = 0, trackRight_ = 1, top_ = 0;
  int64_t shownUntil_ = INT64_MIN;
};

// The music's whole length on the bar, and the start a seek to `position` makes (the start of
// the show at 0, the music's end at most).
uint32_t seekBarLength();
struct StartPoint;
StartPoint seekStart(int64_t position);
