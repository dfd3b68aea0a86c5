/*
 * Draws one of a fixed set of messages into a band of a 16-bit display page, and recognises such a
 * band afterwards. A Notice value indexes the table of texts; stamping clears the band, then sets
 * three centred lines pixel by pixel from a built-in bitmap font. Recognition runs the same
 * stamping on a private buffer and compares, so the two cannot drift apart. The texts are checked
 * against the font at compile time, which is why drawing does no checks of its own.
 */
#include "platform/gp2x/notice.h"

#include <cstring>

namespace {

constexpr int WIDTH = 320;
constexpr uint16_t BAND = 0x0000, TITLE = 0xFF9F, TEXT = 0xFFFF;

struct Text {
  const char* title;   // drawn twice the size
  const char* detail;  // what happened
  const char* line;    // for stderr
};
constexpr const char* HINT = "PRESS START TO RETURN TO THE MENU";
// Indexed by Notice, so the rows must keep the enum's order. A missing last row would hold null
// pointers, which allDrawable() cannot evaluate at compile time, so the build stops.
constexpr Text TEXTS[NOTICE_COUNT] = {
    {"", "", ""},
    {"NO SOUND", "/DEV/DSP CANNOT BE OPENED",
     "afterglow: cannot open /dev/dsp: no music, so the show stands at the start of part 1 until START\n"},
    {"NO SOUND", "THE AUDIO THREAD CANNOT START",
     "afterglow: cannot start the audio thread: no music, so the show stands at the start of part 1 until START\n"},
    {"NO SOUND", "THE CO-PROCESSOR DID NOT START",
     "afterglow: the co-processor has handed out nothing 3 s after its start: no music, so the show stands at the "
     "start of part 1 until START\n"},
};

// 5x7 capitals and the few signs the texts use, a byte a row, bit 4 the left column.
constexpr uint8_t LETTERS[26][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
};
constexpr uint8_t SPACE[7] = {};
constexpr uint8_t COLON[7] = {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00};
constexpr uint8_t SLASH[7] = {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00};
constexpr uint8_t DASH[7] = {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00};

// Null marks a character without a glyph; lower case has none.
constexpr const uint8_t* glyph(char c) {
  if (c >= 'A' && c <= 'Z') return LETTERS[c - 'A'];
  if (c == ' ') return SPACE;
  if (c == ':') return COLON;
  if (c == '/') return SLASH;
  if (c == '-') return DASH;
  return nullptr;
}

constexpr bool drawable(const char* s) {
  for (; *s; ++s) {
    if (!glyph(*s)) return false;
  }
  return true;
}
// The stderr lines are left out: they are never drawn and may use any character.
constexpr bool allDrawable() {
  if (!drawable(HINT)) return false;
  for (const Text& t : TEXTS) {
    if (!drawable(t.title) || !drawable(t.detail)) return false;
  }
  return true;
}
static_assert(allDrawable(), "a notice uses a sign the font lacks");

// One line of text centred at row `top`, each glyph pixel a scale x scale square, 6 cells a glyph.
void drawText(uint16_t* page, const char* text, int top, int scale, uint16_t colour) {
  const int cell = 6 * scale;
  // The last glyph's blank column is not counted, hence the added scale. HINT has 33 characters:
  // (320 - 198 + 1) / 2 starts it at column 61. Nothing clips, so a text may have at most 53
  // characters at scale 1 and 26 at scale 2.
  int x = (WIDTH - static_cast<int>(std::strlen(text)) * cell + scale) / 2;
  for (const char* c = text; *c; ++c, x += cell) {
    const uint8_t* rows = glyph(*c);
    for (int row = 0; row < 7 * scale; ++row) {
      for (int column = 0; column < 5 * scale; ++column) {
        // At scale 2, columns 0 and 1 both test bit 4, and columns 8 and 9 bit 0.
        if (rows[row / scale] & (0x10 >> (column / scale))) page[(top + row) * WIDTH + x + column] = colour;
      }
    }
  }
}

}  // namespace

void stampNotice(uint16_t* page, Notice notice) {
  if (notice <= NOTICE_NONE || notice >= NOTICE_COUNT) return;
  // Clears whole rows, 196 to 231 inclusive, so the result does not depend on the picture beneath;
  // noticeOn() relies on that.
  for (int i = NOTICE_TOP * WIDTH; i < (NOTICE_BOTTOM + 1) * WIDTH; ++i) page[i] = BAND;
  drawText(page, TEXTS[notice].title, NOTICE_TOP + 2, 2, TITLE);
  drawText(page, TEXTS[notice].detail, NOTICE_TOP + 18, 1, TEXT);
  drawText(page, HINT, NOTICE_TOP + 27, 1, TEXT);
}

Notice noticeOn(const uint16_t* page) {
  // Laid out like a page from row 0, so that stampNotice() can use its usual offsets. Being
  // static, it is shared by all callers, which must not overlap.
  static uint16_t band[(NOTICE_BOTTOM + 1) * WIDTH];
  const size_t bytes = (NOTICE_BOTTOM + 1 - NOTICE_TOP) * WIDTH * sizeof band[0];
  for (int n = NOTICE_NONE + 1; n < NOTICE_COUNT; ++n) {
    std::memcpy(band + NOTICE_TOP * WIDTH, page + NOTICE_TOP * WIDTH, bytes);
    stampNotice(band, static_cast<Notice>(n));
    if (std::memcmp(band + NOTICE_TOP * WIDTH, page + NOTICE_TOP * WIDTH, bytes) == 0) return static_cast<Notice>(n);
  }
  return NOTICE_NONE;
}

// Gives an empty string, not null, for NOTICE_NONE or a value out of range.
const char* noticeLine(Notice notice) {
  return notice > NOTICE_NONE && notice < NOTICE_COUNT ? TEXTS[notice].line : "";
}
