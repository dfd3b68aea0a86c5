// Starting elsewhere and playing again: a run with --start shows, byte for byte, what a whole run
// shows from that frame on (trace, screenshots, sound), and --loop plays the show again exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "main/entry.h"
#include "platform/headless/headlessboard.h"
#include "platform/picture.h"
#include "platform/startpoint.h"
#include "platform/traceline.h"
#include "script/demostate.h"
#include "script/timeline.h"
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
      {"part10", firstFrameOfPart(whole, 10)},
      {"1.5", firstFrameAt(whole, 88200 + 44100)},  // within the two seconds whose sound a catch-up decodes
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

// A jump draws the frames it passes over for their state alone, unless a frame shown later reads
// them (parts 3 and 6 read the frames before them, part 6's first frame part 5's last): into
// every part, into the middle of those two, and across their starts and ends, the frames shown
// are the whole run's.
TEST(ShowStart, AJumpIntoAnyPartShowsTheWholeRunsFrames) {
  const std::string wholeTrace = tempPath("whole.txt");
  ASSERT_EQ(runHeadless("--trace " + wholeTrace), 0);
  const std::vector<TraceLine> whole = readTrace(wholeTrace);
  const std::vector<std::string> wholeLines = lines(wholeTrace);
  struct Case {
    std::string when;
    long first;
  };
  std::vector<Case> cases;
  for (int part = 1; part <= 10; ++part)
    cases.push_back({"part" + std::to_string(part), firstFrameOfPart(whole, part)});
  const char* const times[] = {
      "35.15",  // part 3's second frame
      "40",     // part 3, 4.9 s in
      "47.7",   // part 3's last frames
      "73.6",   // part 5's last frame, which part 6's first reads
      "73.61",  // part 6's first frames
      "85.5",   // part 6, 12 s in
      "98.9",   // part 6's last frame
      "98.93",  // part 7's first frame
      "2:25.12",
  };
  for (const char* t : times) {
    std::string reason;
    StartPoint p;
    ASSERT_TRUE(parseStartPoint(t, p, reason)) << t;
    cases.push_back({t, firstFrameAt(whole, p.value)});
  }
  constexpr long FRAMES = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ASSERT_GT(c.first, 1);
    const std::string trace = tempPath("jump.txt");
    ASSERT_EQ(runHeadless("--start " + c.when + " --frames " + std::to_string(FRAMES) + " --trace " + trace), 0);
    const auto from = wholeLines.begin() + (c.first - 1);
    const std::vector<std::string> want(from, std::min(from + FRAMES, wholeLines.end()));
    EXPECT_EQ(lines(trace), want);
  }
}

// The trace lines a run in this process shows, without their frame numbers (which go on counting
// from one run to the next).
struct ShownLines : FrameSink {
  std::vector<std::string> lines;
  void frameShown(long, const uint16_t* page) override {
    char line[TRACE_LINE_BYTES];
    formatTraceLine(line, 0, timelinePosition(), demoState.part, demoState.cue, pictureHash(page));
    lines.push_back(afterFrame(line));
  }
  static std::string afterFrame(const std::string& line) {
    std::string rest = line.substr(line.find(' ') + 1);
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == ' ')) rest.pop_back();
    return rest;
  }
};

// A window's jump ends the run and plays the show again in the same process, caught up to the
// new start: backwards, after runs that went further, it shows the whole run's frames as well.
TEST(ShowStart, AJumpBackInTheSameProcessShowsTheWholeRunsFrames) {
  const std::string wholeTrace = tempPath("whole.txt");
  ASSERT_EQ(runHeadless("--trace " + wholeTrace), 0);
  const std::vector<TraceLine> whole = readTrace(wholeTrace);
  const std::vector<std::string> wholeLines = lines(wholeTrace);

  ShownLines shown;
  HeadlessBoard board(HeadlessSettings{}, &shown);
  setBoard(&board);
  for (const char* when : {"part9", "85.5", "40", "part2"}) {  // each one further back
    SCOPED_TRACE(when);
    StartPoint start;
    std::string reason;
    ASSERT_TRUE(parseStartPoint(when, start, reason));
    const long first = start.kind == StartPoint::PART ? firstFrameOfPart(whole, static_cast<int>(start.value))
                                                      : firstFrameAt(whole, start.value);
    shown.lines.clear();
    board.beginRun(start);
    runShow();
    resetShowState();
    std::vector<std::string> want;
    for (auto l = wholeLines.begin() + (first - 1); l != wholeLines.end(); ++l)
      want.push_back(ShownLines::afterFrame(*l));
    EXPECT_TRUE(shown.lines == want) << "the first of " << shown.lines.size() << " lines: '"
                                     << (shown.lines.empty() ? "" : shown.lines[0]) << "', the whole run's: '"
                                     << want[0] << "'";
  }
  board.finish();
  setBoard(nullptr);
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
