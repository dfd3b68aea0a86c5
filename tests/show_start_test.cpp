// Starting elsewhere and playing again: a run with --start shows, byte for byte, what a whole run
// shows from that frame on (trace, screenshots, sound), and --loop plays the show again exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "show_run.h"

namespace {

using show::readTrace;
using show::runHeadless;
using show::tempPath;
using show::TraceLine;

constexpr size_t WAV_HEADER = 44;
constexpr size_t WAV_FRAME_BYTES = 735 * 4;  // what the lock-step device plays in one frame

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string wavData(const std::string& path) {
  const std::string wav = readFile(path);
  return wav.size() < WAV_HEADER ? std::string() : wav.substr(WAV_HEADER);
}

std::vector<std::string> lines(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

// The first frame the part drew: the frame after the one whose timeline step switched to it
// (part 1 is set up by the start-up, so its first frame is the frame loop's first).
long firstFrameOfPart(const std::vector<TraceLine>& trace, int part) {
  for (size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].part == part) return part == 1 ? trace[i].frame : trace[i].frame + 1;
  }
  return -1;
}

long firstFrameAt(const std::vector<TraceLine>& trace, uint32_t position) {
  for (const TraceLine& t : trace) {
    if (t.position >= position) return t.frame;
  }
  return -1;
}

TEST(ShowStart, APartOrATimeShowsExactlyWhatTheWholeRunShowsFromThatFrameOn) {
  const std::string wholeTrace = tempPath("whole.txt"), wholeWav = tempPath("whole.wav");
  ASSERT_EQ(runHeadless("--trace " + wholeTrace + " --wav " + wholeWav), 0);
  const std::vector<TraceLine> whole = readTrace(wholeTrace);
  const std::vector<std::string> wholeLines = lines(wholeTrace);
  const std::string wholeSound = wavData(wholeWav);
  ASSERT_GT(whole.size(), 8000u);

  struct Case {
    const char* when;
    long first;  // the first frame shown, from the whole run's trace
  };
  const Case cases[] = {
      {"part8", firstFrameOfPart(whole, 8)},
      {"p1", firstFrameOfPart(whole, 1)},
      {"1:23.5", firstFrameAt(whole, 83 * 88200 + 44100)},
  };
  // The whole run's pictures of each case's first frame and of a frame later on.
  std::string shots;
  for (const Case& c : cases) {
    ASSERT_GT(c.first, 1) << c.when;
    for (long f : {c.first, c.first + 97})
      shots += " --screenshot " + std::to_string(f) + ":" + tempPath("whole" + std::to_string(f) + ".png");
  }
  ASSERT_EQ(runHeadless(shots), 0);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    const long later = c.first + 97;
    const std::string trace = tempPath("start.txt"), wav = tempPath("start.wav");
    const std::string shot = tempPath("start.png"), laterShot = tempPath("later.png");
    ASSERT_EQ(
        runHeadless(std::string("--start ") + c.when + " --trace " + trace + " --wav " + wav + " --screenshot " +
                    std::to_string(c.first) + ":" + shot + " --screenshot " + std::to_string(later) + ":" + laterShot),
        0);
    const std::string wholeShot = tempPath("whole" + std::to_string(c.first) + ".png");
    const std::string wholeLaterShot = tempPath("whole" + std::to_string(later) + ".png");

    const std::vector<std::string> started = lines(trace);
    const std::vector<std::string> rest(wholeLines.begin() + (c.first - 1), wholeLines.end());
    EXPECT_EQ(started, rest) << "first line '" << (started.empty() ? "" : started[0]) << "'";

    EXPECT_EQ(readFile(shot), readFile(wholeShot));
    EXPECT_EQ(readFile(laterShot), readFile(wholeLaterShot));
    EXPECT_FALSE(readFile(shot).empty());

    // The whole run's sound starts with the device's first block; the frames shown from here
    // on are heard from the same sample on.
    const std::string sound = wavData(wav);
    ASSERT_LT(sound.size(), wholeSound.size());
    EXPECT_EQ((wholeSound.size() - sound.size()) % WAV_FRAME_BYTES, 0u);
    EXPECT_TRUE(sound == wholeSound.substr(wholeSound.size() - sound.size())) << "the sound is not the whole run's";
  }
}

TEST(ShowStart, FramesCountTheFramesShownAndTheFrameNumbersStayTheShows) {
  const std::string trace = tempPath("part3.txt");
  ASSERT_EQ(runHeadless("--start p3 --frames 5 --trace " + trace), 0);
  const std::vector<TraceLine> t = readTrace(trace);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_GT(t[0].frame, 2000);
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].frame, t[0].frame + static_cast<long>(i));
    EXPECT_EQ(t[i].part, 3);
  }
}

TEST(ShowStart, LoopPlaysTheWholeShowAgainExactly) {
  const std::string trace = tempPath("loop.txt"), wav = tempPath("loop.wav");
  // Two whole shows: the first ends by itself, the second at the frame limit, at its own end.
  const std::string oneTrace = tempPath("once.txt");
  ASSERT_EQ(runHeadless("--trace " + oneTrace), 0);
  const long showFrames = static_cast<long>(readTrace(oneTrace).size());
  ASSERT_EQ(runHeadless("--loop --frames " + std::to_string(2 * showFrames) + " --trace " + trace + " --wav " + wav),
            0);
  const std::vector<TraceLine> t = readTrace(trace);
  ASSERT_EQ(t.size(), static_cast<size_t>(2 * showFrames));
  for (long i = 0; i < showFrames; ++i) {
    const TraceLine& a = t[i];
    const TraceLine& b = t[i + showFrames];
    ASSERT_EQ(b.frame, a.frame + showFrames);
    ASSERT_TRUE(a.position == b.position && a.part == b.part && a.cue == b.cue && a.hash == b.hash)
        << "frame " << a.frame << " played again differs";
  }
  const std::string sound = wavData(wav);
  ASSERT_EQ(sound.size() % 2, 0u);
  const size_t half = sound.size() / 2;
  EXPECT_TRUE(sound.substr(0, half) == sound.substr(half)) << "the second play's sound differs";
}

}  // namespace
