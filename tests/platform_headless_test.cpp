// The headless board: its lock-step vertical sync, scripted buttons, captured pictures, and whole
// runs of the program that must repeat exactly.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "hardware/hardware.h"
#include "platform/frontend/picturepng.h"
#include "platform/headless/headlessboard.h"
#include "platform/picture.h"

namespace {

// Copies the pixels of each frame it is given, so an earlier picture stays as it was when the page
// is drawn again.
struct Frames : FrameSink {
  std::vector<std::vector<uint16_t>> pictures;
  void frameShown(long, const uint16_t* page) override {
    pictures.emplace_back(page, page + PICTURE_WIDTH * PICTURE_HEIGHT);
  }
};

// Each test calls start() once with its own settings. `frames` is declared before board_ and so
// destroyed after it, which keeps the sink alive as long as the board that points to it.
class HeadlessTest : public ::testing::Test {
 protected:
  Frames frames;
  Page frame;
  // The board is installed before openHardware, so that the hardware layer has a board to work on
  // from its first access.
  void start(const HeadlessSettings& o) {
    board_ = std::make_unique<HeadlessBoard>(o, &frames);
    setBoard(board_.get());
    setOffscreenFrame(&frame);
    openHardware();
  }
  // Takes the board out of the global pointer before board_ is destroyed, so the pointer never
  // refers to a dead board between tests.
  void TearDown() override { setBoard(nullptr); }
  HeadlessBoard& board() { return *board_; }

 private:
  std::unique_ptr<HeadlessBoard> board_;
};

TEST_F(HeadlessTest, EveryVerticalBlankWaitSeesExactlyOneSyncInEitherMode) {
  start(HeadlessSettings{});
  // The sequence covers both changes of mode and also a mode written twice running.
  for (uint16_t mode : {0, 1, 0, 1, 1, 0}) {
    registerWindow().write16(REG_DISPLAY_MODE, mode);
    const long before = board().virtualFrames();
    waitVblank();
    EXPECT_EQ(board().virtualFrames(), before + 1) << "mode " << mode;
  }
}

TEST_F(HeadlessTest, TheShownPictureIsTheFlippedDisplayPageWithFrameRowRAtRowRPlus2) {
  start(HeadlessSettings{});
  // Every pixel holds its row number plus one, so no frame row can be mistaken for the black rows
  // of the picture.
  for (int i = 0; i < PAGE_PIXELS; ++i) frame.pixels[i] = static_cast<uint16_t>(i / PAGE_WIDTH + 1);
  // These three calls in this order make one shown frame, as in the button test below.
  presentFrame();
  waitVblank();
  flipPages();
  ASSERT_EQ(frames.pictures.size(), 1u);
  const std::vector<uint16_t>& p = frames.pictures[0];
  for (int y = 0; y < PICTURE_HEIGHT; ++y) {
    // Picture row 2 shows frame row 0 (value 1) and row 237 shows frame row 235 (value 236). Rows
    // 0, 1, 238 and 239 are black, and the frame's last four rows do not appear.
    const uint16_t want = (y >= 2 && y < 238) ? static_cast<uint16_t>(y - 2 + 1) : 0;
    ASSERT_EQ(p[y * PICTURE_WIDTH + 7], want) << "row " << y;
  }
}

TEST_F(HeadlessTest, HeldButtonsFollowTheFramesShownAndTheFrameLimitHoldsStart) {
  HeadlessSettings o;
  o.frames = 4;
  // Button, first and last count of frames shown, both ends included: VOL+ is down after one and
  // two frames, A after two only.
  o.holds = {{BUTTON_VOLUP, 1, 2}, {BUTTON_A, 2, 2}};
  start(o);
  // Indexed by the number of frames already shown. From entry 4, the frame limit, START reads as
  // held although no hold asks for it.
  const ButtonState want[] = {0, BUTTON_VOLUP, BUTTON_VOLUP | BUTTON_A, 0, BUTTON_START, BUTTON_START};
  for (int shown = 0; shown < 6; ++shown) {
    EXPECT_EQ(readButtons(), want[shown]) << shown << " frames shown";
    EXPECT_EQ(startPressed(), shown >= 4 ? 1 : 0) << shown << " frames shown";
    presentFrame();
    waitVblank();
    flipPages();
  }
  // The loop shows six frames, but the sink gets only those within the limit of four.
  EXPECT_EQ(frames.pictures.size(), 4u) << "frames past the limit are not captured";
}

// The step functions take no arguments, so their counters are globals, which the test sets before
// it starts the agent.
int stepsLeft = 0;
int stepsTaken = 0;
// True means that there is more to do. With stepsLeft at 3 it returns true three times and then
// false, so it is called four times and leaves stepsLeft at -1.
bool countedStep() {
  ++stepsTaken;
  return stepsLeft-- > 0;
}
bool releaseStep() {  // an agent that releases the co-processor, as the audio thread does
  registerWindow().write16(REG_COPROCESSOR_RESET, 0x0003);
  return false;
}

TEST_F(HeadlessTest, AgentsStepAtOnceWhenStartedAndAtEverySyncUntilIdle) {
  start(HeadlessSettings{});
  stepsLeft = 3;
  stepsTaken = 0;
  board().startAgent(AGENT_AUDIO, countedStep);
  EXPECT_EQ(stepsTaken, 4);  // three busy steps and the idle one
  // The next sync makes five busy steps and an idle one, 4 + 6 = 10 in all.
  stepsLeft = 5;
  waitVblank();
  EXPECT_EQ(stepsTaken, 10);
  board().sleepMilliseconds(100);  // a sleep lets the agents run, without waiting
  // stepsLeft is below zero by now, so the agent is idle at its first step: 10 + 1.
  EXPECT_EQ(stepsTaken, 11);
  board().stopAgent(AGENT_AUDIO);
  waitVblank();
  EXPECT_EQ(stepsTaken, 11);

  // A step may start another agent (here the decoder, through the reset register).
  board().startAgent(AGENT_AUDIO, releaseStep);
  // Nothing is compared here: releaseStep has already run inside startAgent, and the test passes
  // if that nested start returns.
  registerWindow().write16(REG_COPROCESSOR_RESET, 0x0083);
  board().stopAgent(AGENT_AUDIO);
}

TEST(Picture, PngHoldsTheRgb565BitsReplicatedExactly) {
  std::vector<uint16_t> page(PICTURE_WIDTH * PICTURE_HEIGHT);
  // The multiplier is odd, so 65536 successive products give every 16-bit value once. The page has
  // 76800 pixels, so the values lost to the three fixed pixels below come round again.
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint16_t>(i * 40503u);
  page[0] = 0xFFFF;
  page[1] = 0x0821;  // the lowest bit of each channel
  page[2] = 0xF800;
  const std::string path = testing::TempDir() + "afterglow_" + std::to_string(getpid()) + "_picture.png";
  std::string error;
  ASSERT_TRUE(writePicturePng(path.c_str(), page.data(), error)) << error;

  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  EXPECT_EQ(image.width, 320u);
  EXPECT_EQ(image.height, 240u);
  // Set before PNG_IMAGE_SIZE, which works out the buffer from the format: three bytes per pixel
  // here.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  std::remove(path.c_str());

  // For 0x0821 red and blue are 00001, which widens to 00001000 = 8, and green is 000001, which
  // widens to 00000100 = 4.
  const uint8_t telltale[3][3] = {{255, 255, 255}, {8, 4, 8}, {255, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rgb[3 * i + c], telltale[i][c]) << i << " " << c;
  for (size_t i = 0; i < page.size(); ++i) {  // and back to the same RGB565 word
    const uint8_t* p = &rgb[3 * i];
    ASSERT_EQ((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3, page[i]) << i;
    // The bits added in widening must repeat the channel's top bits: red 10110 becomes 10110101,
    // whose low three bits equal its top three. Green gets two such bits.
    ASSERT_EQ(p[0] & 7, p[0] >> 5);
    ASSERT_EQ(p[1] & 3, p[1] >> 6);
  }
}

TEST(Picture, HashIsFnv1aOverTheLittleEndianWords) {
  std::vector<uint16_t> page(PICTURE_WIDTH * PICTURE_HEIGHT, 0);
  uint64_t h = 0xcbf29ce484222325ull;
  // FNV-1a XORs in a byte and then multiplies. A zero byte leaves the XOR without effect, so a
  // black picture comes down to 153600 multiplications, wrapping at 64 bits.
  for (int i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT * 2; ++i) h *= 0x100000001b3ull;
  EXPECT_EQ(pictureHash(page.data()), h);
  EXPECT_EQ(pictureHash(nullptr), h);  // no page is a black picture
  page[0] = 0x0102;
  uint64_t g = 0xcbf29ce484222325ull;
  // The low byte of 0x0102 goes in first, then the high one; the remaining bytes, from index 2,
  // are zeros again.
  g = (g ^ 0x02) * 0x100000001b3ull;
  g = (g ^ 0x01) * 0x100000001b3ull;
  for (int i = 2; i < PICTURE_WIDTH * PICTURE_HEIGHT * 2; ++i) g *= 0x100000001b3ull;
  EXPECT_EQ(pictureHash(page.data()), g);
}

// Whole runs of the program.

// A temporary file of this process: other builds on the machine may run the same tests at once.
std::string tempFile(const std::string& name) {
  return testing::TempDir() + "afterglow_" + std::to_string(getpid()) + "_" + name;
}

// The exit status of a run, or -1 if it did not exit normally, and all it wrote to stderr.
struct RunResult {
  int status;
  std::string err;
};

// env: variables to set or unset, as for env(1).
RunResult runProgram(const std::string& args, const std::string& env = "") {
  const std::string errPath = tempFile("stderr.txt");
  // Passed to a shell, so args may hold several options separated by spaces. Only stderr is kept.
  const std::string command =
      "env " + env + " " + std::string(AFTERGLOW_BINARY) + " " + args + " >/dev/null 2>" + errPath;
  const int raw = std::system(command.c_str());
  std::ifstream f(errPath);
  std::stringstream s;
  // With nothing on stderr this insertion sets the stream's fail bit, but str() still gives the
  // empty string that the callers expect.
  s << f.rdbuf();
  std::remove(errPath.c_str());
  // std::system returns a wait status, not an exit code, so it has to be unpacked before the
  // comparisons with 0, 1, 2 or 3.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
}

// A file that cannot be opened gives no lines, which is why the tests check the number of lines
// before they index or compare them.
std::vector<std::string> lines(const std::string& path) {
  std::ifstream f(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(f, l);) out.push_back(l);
  return out;
}

TEST(Program, TwoHeadlessRunsGiveTheSameTraceLineForLine) {
  const std::string a = tempFile("trace_a.txt"), b = tempFile("trace_b.txt");
  const std::string shot = tempFile("shot.png");
  // Only the first run takes a screenshot, so equal traces also show that taking one does not
  // disturb the run.
  ASSERT_EQ(runProgram("--headless --frames 40 --trace " + a + " --screenshot 30:" + shot).status, 0);
  ASSERT_EQ(runProgram("--headless --frames 40 --trace " + b).status, 0);
  const std::vector<std::string> ta = lines(a), tb = lines(b);
  ASSERT_EQ(ta.size(), 40u);
  EXPECT_EQ(ta, tb);
  for (size_t i = 0; i < ta.size(); ++i) {  // frame position part cue hash
    unsigned long frame, position;
    int part, cue, end = 0;
    char hash[17] = {};
    // %n stores how many characters were read and does not count as a conversion, hence 5 for six
    // specifiers. `end` equal to the line's length then proves that nothing follows the hash.
    ASSERT_EQ(std::sscanf(ta[i].c_str(), "%lu %lu %d %d %16[0-9a-f]%n", &frame, &position, &part, &cue, hash, &end), 5)
        << ta[i];
    EXPECT_EQ(std::strlen(hash), 16u) << ta[i];
    EXPECT_EQ(static_cast<size_t>(end), ta[i].size()) << ta[i];
    // Frames are numbered from 1, without gaps.
    EXPECT_EQ(frame, i + 1);
  }
  FILE* f = std::fopen(shot.c_str(), "rb");
  ASSERT_NE(f, nullptr) << "no screenshot";
  std::fclose(f);
  std::remove(a.c_str());
  std::remove(b.c_str());
  std::remove(shot.c_str());
}

TEST(Program, RecordsY4mFramesOfThePicture) {
  const std::string video = tempFile("video.y4m");
  ASSERT_EQ(runProgram("--headless --frames 3 --record " + video).status, 0);
  std::ifstream f(video, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string header = "YUV4MPEG2 W320 H240 F60:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
  const size_t frameBytes = 6 + 3 * 320 * 240;  // "FRAME\n" and three full planes
  // An exact size: three frames of 6 + 230400 bytes after the header, and nothing behind them.
  ASSERT_EQ(bytes.size(), header.size() + 3 * frameBytes);
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bytes.substr(header.size() + i * frameBytes, 6), "FRAME\n");
  // Display rows 0 and 1 are always black: studio-range black is Y 16, Cb and Cr 128.
  const size_t planes = header.size() + 6;
  EXPECT_EQ(static_cast<uint8_t>(bytes[planes]), 16);
  EXPECT_EQ(static_cast<uint8_t>(bytes[planes + 320 * 240]), 128);
  // The planes follow each other as Y, Cb, Cr. Offset 639 is the last pixel of row 1, so this one
  // lies at the far end of the black rows.
  EXPECT_EQ(static_cast<uint8_t>(bytes[planes + 2 * 320 * 240 + 639]), 128);
  std::remove(video.c_str());
}

TEST(Program, ARecordingAtAScaleHoldsTheFramesAtThatSize) {
  const std::string video = tempFile("video4.y4m");
  ASSERT_EQ(runProgram("--headless --frames 2 --record-scale 1080p --record " + video).status, 0);
  std::ifstream f(video, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // 1080 lines are 4.5 times the picture's 240, so the width is 4.5 * 320 = 1440.
  const std::string header = "YUV4MPEG2 W1440 H1080 F60:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  EXPECT_EQ(bytes.size(), header.size() + 2 * (6 + 3 * 1440 * 1080));
  std::remove(video.c_str());
}

// A pause holds the show in its vertical-sync wait with the sound device paused: the frames
// shown and the sound played are those of a run without it, whenever it comes (during loading,
// as the sound starts, in part 1).
TEST(Program, APauseChangesNeitherTheFramesNorTheSound) {
  const std::string t0 = tempFile("pause0.txt"), w0 = tempFile("pause0.wav");
  const std::string t1 = tempFile("pause1.txt"), w1 = tempFile("pause1.wav");
  const std::string run = "--headless --frames 1200 --trace ";
  ASSERT_EQ(runProgram(run + t0 + " --wav " + w0).status, 0);
  // The last pause is set at 1199 in a run of 1200 frames, so one right before the end is covered
  // too.
  ASSERT_EQ(runProgram(run + t1 + " --wav " + w1 + " --pause 5:30 --pause 20:45 --pause 700:300 --pause 1199:2").status,
            0);
  const auto trace = lines(t0);
  ASSERT_EQ(trace.size(), 1200u);
  EXPECT_EQ(lines(t1), trace);
  auto bytesOf = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  const std::string sound = bytesOf(w0);
  // Rules out that the comparison below passes because both files are missing or nearly empty.
  EXPECT_GT(sound.size(), 1000000u);
  // EXPECT_TRUE and not EXPECT_EQ: a failure would otherwise print megabytes of binary sound data.
  EXPECT_TRUE(bytesOf(w1) == sound) << "the paused run's sound differs";
  for (const std::string& p : {t0, w0, t1, w1}) std::remove(p.c_str());
}

// Progress goes to a terminal only: piped, a long run says nothing; under a pseudo-terminal it
// rewrites one line and clears it at the end, and the trace holds only its own lines.
TEST(Program, ProgressShowsOnATerminalOnly) {
  const std::string t = tempFile("progress.txt");
  const std::string run = "--headless --frames 3500 --trace " + t;
  const RunResult piped = runProgram(run);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  // Comes after the piped run, so that half is checked even where script(1) is not installed.
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
  const std::string out = tempFile("tty.txt");
  // The line appears once the run has taken a second: the run is stopped for 1.2 s just after it
  // starts, so it shows however fast the machine is.
  const std::string command =
      "script -qec \"sh -c '" + std::string(AFTERGLOW_BINARY) + " " + run +
      " & p=\\$!; sleep 0.1; kill -STOP \\$p; sleep 1.2; kill -CONT \\$p; wait \\$p'\" /dev/null >" + out;
  // The backslashes keep the outer shell from expanding $! and $p, which belong to the inner sh.
  // Its last command waits for the program, and script -e passes that status on, so 0 means that
  // the run itself succeeded.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream f(out, std::ios::binary);
  const std::string tty((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(tty.find("\rafterglow: frame "), std::string::npos) << tty;
  EXPECT_NE(tty.find(" left"), std::string::npos) << tty;
  EXPECT_EQ(tty.find('\n'), std::string::npos) << "the progress is one line";
  EXPECT_EQ(tty.substr(tty.size() - 4), "\r\033[K") << "the line is cleared at the end";
  const auto trace = lines(t);
  ASSERT_EQ(trace.size(), 3500u);
  for (const std::string& l : trace) ASSERT_EQ(l.find("afterglow"), std::string::npos) << l;
  std::remove(t.c_str());
  std::remove(out.c_str());
}

TEST(Program, StartEndsTheShowWithBothDisplayPagesBlack) {
  const std::string t = tempFile("trace_start.txt");
  // No --frames here: it is the held START that ends the run, and the range is far longer than the
  // show needs.
  ASSERT_EQ(runProgram("--headless --hold start:0-100000000 --trace " + t).status, 0);
  const std::vector<std::string> tl = lines(t);
  // Also keeps tl.size() - 2 below from wrapping round.
  ASSERT_GE(tl.size(), 3u);
  // The hash as the trace prints it, padded with zeros to 16 digits, so that it can be compared
  // with the end of a line.
  const std::string black = [] {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(pictureHash(nullptr)));
    return std::string(buf);
  }();
  for (size_t i = tl.size() - 2; i < tl.size(); ++i) EXPECT_EQ(tl[i].substr(tl[i].size() - 16), black) << tl[i];
  // START held from the start: after the loading screen (part 0) the loop still makes one whole
  // frame, then shutdown blanks both pages.
  const long pastLoading = std::count_if(tl.begin(), tl.end(), [](const std::string& l) {
    unsigned long frame, position;
    int part = 0;
    std::sscanf(l.c_str(), "%lu %lu %d", &frame, &position, &part);
    return part != 0;
  });
  // One frame of the loop and two blanked pages.
  EXPECT_EQ(pastLoading, 3);
  std::remove(t.c_str());
}

TEST(Program, VolumeKeysShowTheBarAndVolumeDownWinsWhenBothAreHeld) {
  const std::string plain = tempFile("plain.txt"), up = tempFile("up.txt"), down = tempFile("down.txt"),
                    both = tempFile("both.txt");
  const std::string run = "--headless --frames 60 --trace ";
  ASSERT_EQ(runProgram(run + plain).status, 0);
  ASSERT_EQ(runProgram(run + up + " --hold volup:40-45").status, 0);
  ASSERT_EQ(runProgram(run + down + " --hold voldown:40-45").status, 0);
  ASSERT_EQ(runProgram(run + both + " --hold voldown:40-45 --hold volup:40-45").status, 0);
  const auto tp = lines(plain), tu = lines(up), td = lines(down), tb = lines(both);
  ASSERT_EQ(tp.size(), 60u);
  ASSERT_EQ(tu.size(), 60u);
  EXPECT_EQ(std::vector<std::string>(tp.begin(), tp.begin() + 40),
            std::vector<std::string>(tu.begin(), tu.begin() + 40));
  EXPECT_NE(tp, tu) << "holding VOL+ changed no frame";
  // The keys move the volume in opposite directions, so the two runs must show different pictures.
  EXPECT_NE(tu, td);
  EXPECT_EQ(td, tb) << "with both keys held only the volume-down step happens";
  for (const std::string& f : {plain, up, down, both}) std::remove(f.c_str());
}

TEST(Program, BadCommandLinesExitWithStatus2AndOneLine) {
  // An unknown option, a scale out of range, a hold without --headless (the same form is accepted
  // with it above) and a negative count.
  for (const char* args : {"--frobnicate", "--scale 0", "--hold start:1-2", "--headless --frames -1"}) {
    const RunResult r = runProgram(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
  // A screenshot of a frame the run never reaches: one line and status 3.
  const RunResult late = runProgram("--headless --frames 5 --screenshot 6:" + tempFile("late.png"));
  // A status of its own: the command line was valid, but the run of five frames ended before frame
  // 6.
  EXPECT_EQ(late.status, 3);
  EXPECT_EQ(std::count(late.err.begin(), late.err.end(), '\n'), 1) << late.err;
  EXPECT_NE(late.err.find("frame 6"), std::string::npos) << late.err;
  EXPECT_EQ(runProgram("--help").status, 0);
  EXPECT_EQ(runProgram("--version").status, 0);
}

TEST(Program, WithoutADisplayTheWindowedRunPointsToHeadless) {
  // With a usable display device SDL might open a window without X or Wayland, and the failure
  // expected below would not come.
  if (std::FILE* dri = std::fopen("/dev/dri/card0", "r")) {
    std::fclose(dri);
    GTEST_SKIP() << "a console display may be available";
  }
  // Unsets the variables through which SDL would find an X or Wayland display or be told which
  // driver to use.
  const RunResult r = runProgram("--frames 1", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  // Differs from the 2 of a bad command line: the options are fine, but the window cannot be
  // opened.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(Program, TheHostBoardRunsOnSdlsDummyDriver) {
  const std::string t = tempFile("trace_host.txt");
  // SDL's dummy driver opens no real window, and --no-sound makes the run independent of an audio
  // device, so the windowed path can be tested on a machine with neither.
  const RunResult r = runProgram("--no-sound --frames 5 --trace " + t, "SDL_VIDEODRIVER=dummy");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(t).size(), 5u);
  std::remove(t.c_str());
}

}  // namespace
