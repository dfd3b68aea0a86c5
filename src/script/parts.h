// The parts of the show, one row each: how a part is set up, stepped and drawn, its cues, and the
// state every one of its frames starts from. Adding a part is one row of partRows (parts.cpp),
// its script in cues.h (which the generator reads too) and its own file of the three functions.
#pragma once

#include <cstdint>

#include "base/page.h"
#include "script/cues.h"

// What a part's frames read of the frames drawn before them (script/framereads.h: which frames
// a jump that does not show them must still draw).
enum EarlierFrames : uint8_t {
  READS_NONE,          // each frame paints all it shows before it reads any of its picture
  READS_OWN_PART,      // each frame reads what the part's frame before it drew
  READS_FRAME_BEFORE,  // each frame, the part's first too, reads the page the frame before left
};

struct PartRow {
  void (*setUp)();  // once, before the part's first frame (setup.h); nullptr: none
  void (*step)();   // once a frame on the music clock, after the frame is shown (timeline.h)
  // One frame into the page, after the prologue below has made it the target page (a frame that
  // draws only through the target does not name it).
  void (*frame)(Page*);
  const PartScript& script;  // its end and its cues

  // The frame prologue (drawCurrentPart): the set-up, then these, then the target page.
  uint8_t orbitMode;
  int8_t object;  // the object slot selected; NO_OBJECT: the slot is left as the step chose it
  // The part's full-screen picture and the shade table it is drawn through (partdraw.h's
  // drawPartPicture); nullptr: none.
  const uint8_t* picture;
  int8_t shadeTable;

  EarlierFrames reads;  // the reason for each is beside the table
};

constexpr int8_t NO_OBJECT = -1;

extern const PartRow partRows[PART_COUNT];

// Part 0 is the loading screen (loading.cpp); part 1 is set up by start-up, before its first frame.
void stepPart0();
void framePart0(Page* page);

void setUpPart1();
void stepPart1();
void framePart1(Page* page);

void setUpPart2();
void stepPart2();
void framePart2(Page* page);

void setUpPart3();
void stepPart3();
void framePart3(Page* page);

void setUpPart4();
void stepPart4();
void framePart4(Page* page);

void setUpPart5();
void stepPart5();
void framePart5(Page* page);

void setUpPart6();
void stepPart6();
void framePart6(Page* page);

void setUpPart7();
void stepPart7();
void framePart7(Page* page);

void setUpPart8();
void stepPart8();
void framePart8(Page* page);

void setUpPart9();
void stepPart9();
void framePart9(Page* page);

void setUpPart10();
void stepPart10();
void framePart10(Page* page);
