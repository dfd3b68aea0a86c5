// The progress line of long headless runs: what it says, when it shows, and that it stays one line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/frontend/progress.h"

namespace {

// The time left is the elapsed time scaled by what remains over what is done: in the fourth case
// 600 of 1000 frames is 60%, so 3 s elapsed gives 3 * 40 / 60 = 2 s left. At 0% there is nothing
// to scale from, and the text has no time left.
TEST(Progress, TextGivesFramePartShareAndTimes) {
  const struct {
    long frame;
    int part;
    uint32_t position;
    // 0 means no frame limit: the share then comes from the position alone.
    long limit;
    long long ms;
    const char* writing;
    const char* want;
  } cases[] = {
      {20, 0, 0, 0, 1500, "", "afterglow: frame 20  part 0  0%  0:01 elapsed"},
      {4000, 5, 6400000, 0, 10000, "", "afterglow: frame 4000  part 5  50%  0:10 elapsed  0:10 left"},
      {4000, 5, 6400000, 0, 61000, "show.mp4",
       "afterglow: frame 4000  part 5  50%  1:01 elapsed  1:01 left  recording show.mp4"},
      // With a frame limit, whichever end comes first.
      {600, 1, 800000, 1000, 3000, "", "afterglow: frame 600  part 1  60%  0:03 elapsed  0:02 left"},
      {9000, 10, 12900000, 0, 40000, "", "afterglow: frame 9000  part 10  100%  0:40 elapsed  0:00 left"},
  };
  for (const auto& c : cases) EXPECT_EQ(progressText(c.frame, c.part, c.position, c.limit, c.ms, c.writing), c.want);
}

// The stream's position serves as the length, so call this only when everything was written in
// sequence from the start.
std::string written(FILE* f) {
  std::fflush(f);
  std::string s(static_cast<size_t>(std::ftell(f)), '\0');
  std::rewind(f);
  s.resize(std::fread(s.data(), 1, s.size(), f));
  return s;
}

TEST(Progress, ShowsAfterASecondAtMostTenTimesASecondCutToTheTerminalAndClearsAtTheEnd) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Progress p;
  // At 40 columns the text is cut to 39, since a line that wrapped could not be overwritten by a
  // carriage return.
  p.start(f, 0, "a-long-name-for-the-recording.mp4", 40);
  p.update(10, 0, 0, 999);
  EXPECT_EQ(written(f), "") << "nothing in the first second";
  p.update(60, 1, 88200, 1000);
  p.update(61, 1, 88200, 1099);  // too soon after the last line
  p.update(62, 1, 88200, 1100);
  // Unlike update, say takes no time and its line appears at once.
  p.say("adding the sound");
  p.end();
  EXPECT_EQ(written(f),
            "\rafterglow: frame 60  part 1  0%  0:01 e\033[K"
            "\rafterglow: frame 62  part 1  0%  0:01 e\033[K"
            "\rafterglow: adding the sound\033[K"
            "\r\033[K");
  std::fclose(f);
}

TEST(Progress, ARunThatNeverShowedLeavesNothing) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Progress p;
  p.start(f, 0, "", 80);
  p.update(10, 0, 0, 500);
  // No line is showing yet at 500 ms, so say stays silent and end has nothing to clear.
  p.say("finishing");
  p.end();
  EXPECT_EQ(written(f), "");
  Progress never;  // not started: stderr is no terminal
  never.update(10, 0, 0, 5000);
  never.end();
  std::fclose(f);
}

}  // namespace
