// The seek bar's place over the picture, the music position under the pointer, and the start a
// seek makes.
#include <gtest/gtest.h>

#include "platform/seekbar.h"
#include "platform/startpoint.h"
#include "script/cues.h"

namespace {

TEST(SeekBar, ItLiesAtThePicturesBottomAndMapsItsTrackOntoTheMusic) {
  SeekBar bar;
  bar.place(160, 40, 960, 720);  // scale 3, centred in a wider output
  EXPECT_TRUE(bar.onBar(600, 759));
  EXPECT_TRUE(bar.onBar(161, 700));
  EXPECT_FALSE(bar.onBar(600, 600));  // the picture above the bar
  EXPECT_FALSE(bar.onBar(100, 700));  // beside the picture
  EXPECT_TRUE(bar.inPicture(600, 600));
  EXPECT_FALSE(bar.inPicture(600, 760));

  const uint32_t end = seekBarLength();
  EXPECT_EQ(end, partScripts[PART_COUNT - 1].end);
  struct Case {
    int x;
    uint32_t position;
  };
  const Case cases[] = {
      {100, 0}, {190, 0}, {640, end / 2}, {1090, end}, {1200, end},  // the track runs from x 190 to 1090
  };
  for (const Case& c : cases) EXPECT_EQ(bar.positionAt(c.x), c.position) << "x " << c.x;
}

TEST(SeekBar, ASeekStartsAtTheShowsStartAtZeroAndAtTheMusicsEndAtMost) {
  const uint32_t end = seekBarLength();
  EXPECT_EQ(seekStart(-5 * 88200).kind, StartPoint::SHOW_START);
  EXPECT_EQ(seekStart(0).kind, StartPoint::SHOW_START);
  const StartPoint mid = seekStart(1234567);
  EXPECT_TRUE(mid.kind == StartPoint::POSITION && mid.value == 1234567u);
  const StartPoint past = seekStart(int64_t{end} + SEEK_STEP);
  EXPECT_TRUE(past.kind == StartPoint::POSITION && past.value == end);
}

TEST(SeekBar, ItShowsForAWhileAfterATouchAndWhileDragging) {
  SeekBar bar;
  EXPECT_FALSE(bar.visible(0));
  bar.touched(1'000'000);
  EXPECT_TRUE(bar.visible(1'000'000 + SEEK_BAR_SHOWN_MICROS - 1));
  EXPECT_FALSE(bar.visible(1'000'000 + SEEK_BAR_SHOWN_MICROS));
  bar.dragging = true;
  EXPECT_TRUE(bar.visible(1'000'000'000));
}

}  // namespace
