// What the console says on its screen when the show cannot play its music: a band of text over
// the bottom of the picture, stamped on every page shown while the music clock stands at 0.
// Nobody sees stderr when the launcher starts the program, so this is where its owner learns why
// the show stands still. Plain code on a 320x241 display page; the whole-console check's
// stand-in builds it too, to tell a stamped picture.
#pragma once

#include <cstdint>

enum Notice : int32_t { NOTICE_NONE, NOTICE_NO_DEVICE, NOTICE_NO_THREAD, NOTICE_NO_COPROCESSOR, NOTICE_COUNT };

// A co-processor that has handed out no music this long after its release is taken as not
// started (its notice's line says so in seconds).
constexpr uint32_t NOTICE_SILENCE_MS = 3000;

// The rows of the display page the band covers.
constexpr int NOTICE_TOP = 196, NOTICE_BOTTOM = 231;

// Draws the notice's band over a display page (320 pixels a row). NOTICE_NONE draws nothing.
void stampNotice(uint16_t* page, Notice notice);

// Which notice the page shows: one whose stamp would change nothing; NOTICE_NONE for none.
Notice noticeOn(const uint16_t* page);

// The notice's one line for stderr, ending in a newline.
const char* noticeLine(Notice notice);
