// The whole show, headless: from the loading screen through parts 1 to 10 on the music clock, to its
// own end with the display blanked, and the same pictures at pinned frames of every part.
#include <cinttypes>
#include <cstdio>
#include <map>

#include "platform/picture.h"
#include "show_run.h"

namespace {

using show::TraceLine;

constexpr int LOADING_FRAMES = 22;  // one flip per loading checkpoint
constexpr uint32_t SHOW_END = 12800000;

// The script's thresholds on the music clock: each part ends when the clock passes `end`; its cue is
// the number of its thresholds the clock has passed.
struct PartTimes {
  uint32_t end;
  std::vector<uint32_t> cues;
};
const PartTimes PARTS[11] = {
    {0, {}},
    {1980000, {580000, 860000, 1140000, 1420000, 1700000}},
    {3100000, {2190000, 2225000, 2260000, 2470000, 2505000, 2540000, 2750000, 2785000, 2820000, 3030000, 3065000}},
    {4213000, {3378250, 3656500, 3934750}},
    {5377000, {4504000, 4795000, 5086000}},
    {6492000, {5655750, 5934500, 6213250}},
    {8725000, {6771125, 7050250, 7329375, 7608500, 7887625, 8166750, 8445875}},
    {9880000, {9600000}},
    {11000000, {10160000, 10440000, 10720000}},
    {12120000, {11280000, 11560000, 11840000}},
    {SHOW_END, {}},
};

int cuesPassed(int part, uint32_t t) {
  int n = 0;
  for (uint32_t threshold : PARTS[part].cues) n += t > threshold;
  return n;
}

std::string hex(uint64_t h) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

// Displayed-picture hashes at a few frames of the loading screen and of every part (their cues and
// flashes included). They change whenever any picture of the show changes; regenerate them only on
// purpose, from the lines this test prints when they differ.
const std::map<long, const char*> PINNED = {
    {5, "a2351b18b7b97955"},     // part 0 cue 0
    {20, "4cfa2f9b3dc42f1b"},    // part 0 cue 0
    {100, "9e6712e86f332246"},   // part 1 cue 0
    {450, "ff66180aeb92a77e"},   // part 1 cue 1
    {1300, "f2ecda8106445569"},  // part 1 cue 5
    {1365, "2d128491cc2a57af"},  // part 2 cue 0
    {1510, "71320eb22dd59251"},  // part 2 cue 1
    {1760, "7435be22ee7010ec"},  // part 2 cue 6
    {2090, "3f9f481e2db0b0ea"},  // part 2 cue 10
    {2130, "5c2dc413eb7ebb45"},  // part 3 cue 0
    {2400, "da75094d1260d07f"},  // part 3 cue 1
    {2700, "44b32a0322227fcf"},  // part 3 cue 3
    {2890, "31e5e1522d632f00"},  // part 4 cue 0
    {3100, "eed3eab14d35300f"},  // part 4 cue 1
    {3400, "811d6af666dff509"},  // part 4 cue 2
    {3600, "9b4c46d201c1d0bf"},  // part 4 cue 3
    {3690, "540eba600f6e07dc"},  // part 5 cue 0
    {3870, "285ea3810fc6b27b"},  // part 5 cue 1
    {4300, "5e93c4b1c0a702b6"},  // part 5 cue 3
    {4440, "66d78881f91067d8"},  // part 6 cue 0
    {4700, "48c8fd9252f244e8"},  // part 6 cue 1
    {5300, "129c7c687e234fca"},  // part 6 cue 4
    {5900, "0ef4e4471ab15d6e"},  // part 6 cue 7
    {6000, "0e28d233b6107767"},  // part 7 cue 0
    {6560, "30529a94cdb08303"},  // part 7 cue 1
    {6750, "6aede7196a064c09"},  // part 8 cue 0
    {7150, "bf9f2f9bbde377ec"},  // part 8 cue 2
    {7400, "655661f19fe1b6bf"},  // part 8 cue 3
    {7510, "96af46e097ea6cc0"},  // part 9 cue 0
    {7700, "fdfaf5021dc8f316"},  // part 9 cue 1
    {7900, "8c21a498da94859d"},  // part 9 cue 2
    {8200, "84bbeae6b266a1fe"},  // part 9 cue 3
    {8300, "172a76cd5b642847"},  // part 10 cue 0
    {8600, "f46be39723dc5789"},  // part 10 cue 0
    {8700, "09528c65ab09405c"},  // part 10 cue 0
};

class WholeShow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string path = show::tempPath("whole_trace.txt");
    status_ = show::runHeadless("--trace " + path);
    trace_ = show::readTrace(path);
    std::remove(path.c_str());
  }
  static int status_;
  static std::vector<TraceLine> trace_;
};
int WholeShow::status_ = -1;
std::vector<TraceLine> WholeShow::trace_;

TEST_F(WholeShow, PlaysFromTheLoadingScreenThroughEveryPartOnTheClockAndEndsBlank) {
  ASSERT_EQ(status_, 0);
  ASSERT_GT(trace_.size(), static_cast<size_t>(LOADING_FRAMES + 3));
  for (size_t i = 0; i < trace_.size(); ++i) ASSERT_EQ(trace_[i].frame, static_cast<long>(i + 1));
  for (int i = 0; i < LOADING_FRAMES; ++i) {
    EXPECT_EQ(trace_[i].part, 0) << "frame " << trace_[i].frame;
    EXPECT_EQ(trace_[i].cue, 0) << "frame " << trace_[i].frame;
  }

  // Each line shows the position its timeline step ran on, and the part and cue after that step.
  const std::string black = hex(pictureHash(nullptr));
  const size_t loopEnd = trace_.size() - 2;  // the last two flips are the blanked pages
  int part = 1;
  for (size_t i = LOADING_FRAMES; i < loopEnd; ++i) {
    const TraceLine& line = trace_[i];
    const uint32_t t = line.position;
    const bool ends = t > PARTS[part].end;
    const int wantPart = ends && part < 10 ? part + 1 : part;
    ASSERT_EQ(line.part, wantPart) << "frame " << line.frame << " at " << t;
    ASSERT_EQ(line.cue, cuesPassed(part, t)) << "frame " << line.frame << " at " << t;
    ASSERT_NE(line.hash, black) << "frame " << line.frame;
    if (ends && part == 10) {
      EXPECT_EQ(i + 1, loopEnd) << "the show runs on past its end";
      EXPECT_GT(t, SHOW_END);
    }
    part = wantPart;
  }
  EXPECT_EQ(part, 10);
  EXPECT_GT(trace_[loopEnd - 1].position, SHOW_END) << "the show ended early";
  EXPECT_LE(trace_[loopEnd - 2].position, SHOW_END) << "the show ended late";
  for (size_t i = loopEnd; i < trace_.size(); ++i) EXPECT_EQ(trace_[i].hash, black) << "frame " << trace_[i].frame;
}

TEST_F(WholeShow, PinnedFramesShowTheSamePictures) {
  ASSERT_EQ(status_, 0);
  std::string actual;
  bool same = true;
  for (const auto& [frame, hash] : PINNED) {
    ASSERT_LE(frame, static_cast<long>(trace_.size()));
    const TraceLine& line = trace_[frame - 1];
    actual += "    {" + std::to_string(frame) + ", \"" + line.hash + "\"},  // part " + std::to_string(line.part) +
              " cue " + std::to_string(line.cue) + "\n";
    same = same && line.hash == hash;
  }
  EXPECT_TRUE(same) << "the pictures changed; if on purpose, the pinned table is now:\n" << actual;
}

}  // namespace
