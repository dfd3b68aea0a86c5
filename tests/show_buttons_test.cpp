// The buttons during the show, headless: START held from the very first frame, and the volume keys
// with the bar they show over the picture.
#include "platform/picture.h"
#include "show_run.h"

namespace {

constexpr int LOADING_FRAMES = 22;

TEST(ShowButtons, StartHeldFromTheFirstFrameStillShowsOneFrameOfThePartsThenBlankPages) {
  const std::string path = show::tempPath("start_trace.txt");
  ASSERT_EQ(show::runHeadless("--hold start:0-100000000 --trace " + path), 0);
  const std::vector<show::TraceLine> trace = show::readTrace(path);
  std::remove(path.c_str());

  char black[17];
  std::snprintf(black, sizeof black, "%016llx", static_cast<unsigned long long>(pictureHash(nullptr)));
  ASSERT_EQ(trace.size(), static_cast<size_t>(LOADING_FRAMES + 3));
  for (int i = 0; i < LOADING_FRAMES; ++i) EXPECT_EQ(trace[i].part, 0) << "frame " << trace[i].frame;
  EXPECT_EQ(trace[LOADING_FRAMES].part, 1);
  EXPECT_NE(trace[LOADING_FRAMES].hash, black) << "the frame of the loop was not drawn";
  EXPECT_EQ(trace[LOADING_FRAMES + 1].hash, black);
  EXPECT_EQ(trace[LOADING_FRAMES + 2].hash, black);
}

// The bar: frame rows 190..200 (picture rows 192..202), columns 22..277; the first v columns light.
constexpr int BAR_LEFT = 22, BAR_RIGHT = 277, BAR_TOP = 190 + 2, BAR_BOTTOM = 200 + 2;
constexpr uint16_t BAR_LIGHT = 0x0CCF, BAR_DARK = 0x0113;

struct VolumeCase {
  long frame;
  int volume;  // the bar's volume, or -1 for no bar
};

TEST(ShowButtons, HeldVolumeKeysStepTheVolumeByTwoAndTheBarShowsItOverTheUnchangedPicture) {
  // VOL+ read at frames 100..139 and VOL- at 200..209; each step shows its bar one frame later.
  const VolumeCase cases[] = {
      {101, -1},                                       // the first step is still to come
      {102, 182},                                      // 180 + 2
      {111, 200}, {137, 252}, {138, 254}, {139, 255},  // 254 + 2 is held at 255
      {141, 255}, {142, -1},                           // released
      {202, 253},                                      // 255 - 2
      {211, 235}, {212, -1},
  };
  std::string held = "--frames 215 --hold volup:100-139 --hold voldown:200-209", plain = "--frames 215";
  for (const VolumeCase& c : cases) {
    held +=
        " --screenshot " + std::to_string(c.frame) + ":" + show::tempPath("held" + std::to_string(c.frame) + ".png");
    plain +=
        " --screenshot " + std::to_string(c.frame) + ":" + show::tempPath("plain" + std::to_string(c.frame) + ".png");
  }
  ASSERT_EQ(show::runHeadless(held), 0);
  ASSERT_EQ(show::runHeadless(plain), 0);

  for (const VolumeCase& c : cases) {
    const std::string heldPath = show::tempPath("held" + std::to_string(c.frame) + ".png");
    const std::string plainPath = show::tempPath("plain" + std::to_string(c.frame) + ".png");
    const std::vector<uint16_t> shot = show::readPicture(heldPath), base = show::readPicture(plainPath);
    std::remove(heldPath.c_str());
    std::remove(plainPath.c_str());
    ASSERT_EQ(shot.size(), static_cast<size_t>(320 * 240)) << "frame " << c.frame;
    ASSERT_EQ(base.size(), shot.size()) << "frame " << c.frame;
    int wrong = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool inBar = c.volume >= 0 && y >= BAR_TOP && y <= BAR_BOTTOM && x >= BAR_LEFT && x <= BAR_RIGHT;
        const uint16_t want = !inBar ? base[y * 320 + x] : (x < BAR_LEFT + c.volume ? BAR_LIGHT : BAR_DARK);
        wrong += shot[y * 320 + x] != want;
      }
    }
    EXPECT_EQ(wrong, 0) << "frame " << c.frame << ", volume " << c.volume;
  }
}

}  // namespace
