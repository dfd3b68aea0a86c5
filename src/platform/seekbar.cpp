/*
 * Lays out the seek bar as plain rectangles and converts between music positions and pixel
 * columns. SeekBar::place must run whenever the picture's place changes, because drawing, hit
 * tests and both conversions read the edges and unit it stores. Drawing and pointing share the
 * same track ends, so the knob falls where a click at that position would land, give or take a
 * rounded pixel.
 */
#include "platform/seekbar.h"

#include "platform/startpoint.h"
#include "script/cues.h"

namespace {

constexpr uint32_t MUSIC_END = partScripts[PART_COUNT - 1].end;
constexpr int BAR_ROWS = 30;  // of the show's pixels, at the picture's bottom
constexpr int MARGIN = 10;

// Digits and ':' '/' of 3x5 pixels, the top row in the high bits.
constexpr uint16_t glyph(char c) {
  switch (c) {
    case '0': return 0b111'101'101'101'111;
    case '1': return 0b010'110'010'010'111;
    case '2': return 0b111'001'111'100'111;
    case '3': return 0b111'001'111'001'111;
    case '4': return 0b101'101'111'001'001;
    case '5': return 0b111'100'111'001'111;
    case '6': return 0b111'100'111'101'111;
    case '7': return 0b111'001'001'001'001;
    case '8': return 0b111'101'111'101'111;
    case '9': return 0b111'101'111'001'111;
    case ':': return 0b000'010'000'010'000;
    case '/': return 0b001'001'010'100'100;
    default: return 0;
  }
}

struct Out {
  BarRect* rects;
  int count = 0;
  void add(int x, int y, int w, int h, uint32_t rgba) {
    // Rectangles past MAX_RECTS are dropped, so the caller's array must have room for that many.
    if (count < SeekBar::MAX_RECTS) rects[count++] = {x, y, w, h, rgba};
  }
  // Text at (x, y), glyphs of unit-sized pixels, 4 units apart; returns its width.
  int text(const char* s, int x, int y, int unit, uint32_t rgba) {
    int at = x;
    for (; *s; ++s, at += 4 * unit) {
      const uint16_t g = glyph(*s);
      for (int bit = 0; bit < 15; ++bit) {
        // Bit 0 is the top left pixel and bits run along the rows: bit 5 lands in column 2 of row
        // 1.
        if (g & (1u << (14 - bit))) add(at + bit % 3 * unit, y + bit / 3 * unit, unit, unit, rgba);
      }
    }
    // The gap after the last glyph is taken off, so four glyphs are 15 units wide, as in
    // textWidth.
    return at - x - unit;
  }
};

int textWidth(const char* s, int unit) {
  int n = 0;
  while (s[n]) ++n;
  return n > 0 ? (4 * n - 1) * unit : 0;
}

// m:ss of a music position, whole seconds down.
void minutesSeconds(uint32_t position, char* out) {
  // The clock runs at 88,200 units a second: 7,408,800 is 84 s, written 1:24. Minutes keep one
  // digit, and out needs five chars.
  const uint32_t s = position / 88'200;
  out[0] = static_cast<char>('0' + s / 60 % 10);
  out[1] = ':';
  out[2] = static_cast<char>('0' + s % 60 / 10);
  out[3] = static_cast<char>('0' + s % 10);
  out[4] = 0;
}

constexpr uint32_t BACKGROUND = 0x02030fd8, TEXT = 0xffe3adff, MARK = 0xa9dcffff, PLAYED = 0xffb45eff,
                   AHEAD = 0x5a5480ff, KNOB = 0xffffffff;

}  // namespace

uint32_t seekBarLength() { return MUSIC_END; }

StartPoint seekStart(int64_t position) {
  if (position <= 0) return StartPoint{};
  // Clamped while still 64 bits wide, so the narrowing cast cannot wrap.
  return {StartPoint::POSITION, position > MUSIC_END ? MUSIC_END : static_cast<uint32_t>(position)};
}

void SeekBar::place(int x, int y, int w, int h) {
  x_ = x;
  y_ = y;
  w_ = w;
  h_ = h;
  // One unit per whole 240 rows, at least 1: a picture 720 high gets 3.
  unit_ = h / 240 > 1 ? h / 240 : 1;
  top_ = y + h - BAR_ROWS * unit_;
  trackLeft_ = x + MARGIN * unit_;
  trackRight_ = x + w - MARGIN * unit_;
  // A picture narrower than its margins still gets a track one pixel wide, which keeps the divisor
  // in positionAt above zero.
  if (trackRight_ <= trackLeft_) trackRight_ = trackLeft_ + 1;
}

bool SeekBar::inPicture(int x, int y) const { return x >= x_ && x < x_ + w_ && y >= y_ && y < y_ + h_; }

bool SeekBar::onBar(int x, int y) const { return inPicture(x, y) && y >= top_; }

uint32_t SeekBar::positionAt(int x) const {
  if (x <= trackLeft_) return 0;
  if (x >= trackRight_) return MUSIC_END;
  return static_cast<uint32_t>(int64_t{x - trackLeft_} * MUSIC_END / (trackRight_ - trackLeft_));
}

int SeekBar::trackX(uint32_t position) const {
  const uint32_t p = position < MUSIC_END ? position : MUSIC_END;
  // Both conversions round down, so a column turned into a position and back can come out one
  // pixel further left.
  return trackLeft_ + static_cast<int>(int64_t{p} * (trackRight_ - trackLeft_) / MUSIC_END);
}

int SeekBar::draw(uint32_t position, BarRect* rects) const {
  Out out{rects};
  const int u = unit_;
  out.add(x_, top_, w_, BAR_ROWS * u, BACKGROUND);
  char now[5], length[5];
  minutesSeconds(position, now);
  minutesSeconds(MUSIC_END, length);
  const int textTop = top_ + 4 * u;
  int x = trackLeft_ + out.text(now, trackLeft_, textTop, u, TEXT) + 4 * u;
  x += out.text("/", x, textTop, u, AHEAD) + 4 * u;
  out.text(length, x, textTop, u, TEXT);

  const int trackY = top_ + 21 * u, here = trackX(position);
  // The two stretches meet at the knob's column and together cover the track; at position 0 the
  // played one has no width.
  out.add(trackLeft_, trackY, here - trackLeft_, 2 * u, PLAYED);
  out.add(here, trackY, trackRight_ - here, 2 * u, AHEAD);
  // Part 0, the loading screen, plays before the music: it shares 0:00 with part 1.
  for (int part = 1; part < PART_COUNT; ++part) {
    const int px = trackX(partStart(part));
    out.add(px, trackY - 4 * u, u, 10 * u, MARK);
    char number[3] = {static_cast<char>(part < 10 ? '0' + part : '1'), part < 10 ? '\0' : '0', 0};
    // Centred on the mark: "10" is 7 units wide, so at unit 1 it starts 3 pixels to the left.
    out.text(number, px - textWidth(number, u) / 2, top_ + 11 * u, u, MARK);
  }
  // Last in the list, so that drawing in order puts the knob over the track and marks.
  out.add(here - u, trackY - 3 * u, 3 * u, 8 * u, KNOB);
  return out.count;
}
