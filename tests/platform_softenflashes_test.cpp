// The softened view: measured from outside, as the accessibility guidelines count general
// flashes (a pair of opposite changes of at least 0.1 of the maximum relative luminance, the
// darker state below 0.8; three or more in any one second fail), over the whole picture and
// each quarter. The measure here is floating point and independent of the filter's own
// integer bookkeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "main/entry.h"
#include "platform/headless/headlessboard.h"
#include "platform/softenflashes.h"

namespace {

constexpr int REGIONS = 5;  // whole, then the quarters
constexpr int FRAMES_PER_SECOND = 60;
const char* const REGION_NAMES[REGIONS] = {"whole", "top left", "top right", "bottom left", "bottom right"};

double srgbToLinear(int value8) {
  const double s = value8 / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double pixelLinearLuminance(uint16_t p) {
  const int r = p >> 11, g = (p >> 5) & 0x3F, b = p & 0x1F;
  return 0.2126 * srgbToLinear(r << 3 | r >> 2) + 0.7152 * srgbToLinear(g << 2 | g >> 4) +
         0.0722 * srgbToLinear(b << 3 | b >> 2);
}

// The same for every pixel value, worked out once.
double tabledLuminance(uint16_t p) {
  static const std::vector<double> table = [] {
    std::vector<double> t(65536);
    for (int v = 0; v < 65536; ++v) t[v] = pixelLinearLuminance(static_cast<uint16_t>(v));
    return t;
  }();
  return table[p];
}

struct Means {
  double of[REGIONS];
};

Means regionMeans(const uint16_t* picture) {
  Means m{};
  for (int y = 0; y < PAGE_HEIGHT; ++y) {
    for (int x = 0; x < PAGE_WIDTH; ++x) {
      const double l = tabledLuminance(picture[y * PAGE_WIDTH + x]);
      m.of[0] += l;
      m.of[1 + (y >= PAGE_HEIGHT / 2) * 2 + (x >= PAGE_WIDTH / 2)] += l;
    }
  }
  m.of[0] /= PAGE_PIXELS;
  for (int q = 1; q < REGIONS; ++q) m.of[q] /= PAGE_PIXELS / 4;
  return m;
}

// One region's changes: a move of 0.1 or more back from the extreme since the last change is
// the next change; it counts when the darker of its two states is below 0.8.
class ChangeCounter {
 public:
  void add(long frame, double l) {
    int turn = 0;
    double from = 0;
    if (direction_ == 0) {
      low_ = std::min(low_, l);
      high_ = std::max(high_, l);
      if (l - low_ >= 0.1) turn = 1, from = low_;
      else if (high_ - l >= 0.1) turn = -1, from = high_;
    } else if (direction_ > 0) {
      if (l > peak_) peak_ = l;
      else if (peak_ - l >= 0.1) turn = -1, from = peak_;
    } else {
      if (l < peak_) peak_ = l;
      else if (l - peak_ >= 0.1) turn = 1, from = peak_;
    }
    if (turn == 0) return;
    if (std::min(from, l) < 0.8) changes_.push_back(frame);
    direction_ = turn;
    peak_ = l;
  }
  // The most flashes (pairs of changes) in any one second, and how many frames start a second
  // with three or more (and the first of them).
  struct Figures {
    int worst = 0;
    long worstAt = -1;
    long failingSeconds = 0;
    long firstFailing = -1;
  };
  Figures figures(long frames) const {
    Figures f;
    size_t begin = 0, end = 0;
    for (long t = 0; t < frames; ++t) {
      while (begin < changes_.size() && changes_[begin] < t) ++begin;
      while (end < changes_.size() && changes_[end] < t + FRAMES_PER_SECOND) ++end;
      const int flashes = static_cast<int>((end - begin) / 2);
      if (flashes > f.worst) f.worst = flashes, f.worstAt = t;
      if (flashes >= 3) {
        if (f.firstFailing < 0) f.firstFailing = t;
        ++f.failingSeconds;
      }
    }
    return f;
  }

 private:
  int direction_ = 0;
  double low_ = 0, high_ = 0, peak_ = 0;
  std::vector<long> changes_;
};

struct FlashMeasure {
  ChangeCounter regions[REGIONS];
  long frames = 0;
  void add(const uint16_t* picture) {
    const Means m = regionMeans(picture);
    for (int r = 0; r < REGIONS; ++r) regions[r].add(frames, m.of[r]);
    ++frames;
  }
  ChangeCounter::Figures figures(int region) const { return regions[region].figures(frames); }
};

std::vector<uint16_t> filled(uint16_t colour) { return std::vector<uint16_t>(PAGE_PIXELS, colour); }

// A picture whose top-left quarter is `colour` and the rest black.
std::vector<uint16_t> quarterFilled(uint16_t colour) {
  std::vector<uint16_t> p(PAGE_PIXELS, 0);
  for (int y = 0; y < PAGE_HEIGHT / 2; ++y) std::fill_n(&p[y * PAGE_WIDTH], PAGE_WIDTH / 2, colour);
  return p;
}

constexpr uint16_t WHITE = 0xFFFF, GREY = 0x8410;

}  // namespace

TEST(SoftenFlashes, ItsCurveIsTheSrgbCurveAndItsLuminanceTheGuidelinesWeights) {
  for (int c = 0; c < 32; ++c) EXPECT_NEAR(LINEAR_OF_5BIT[c], 65535 * srgbToLinear(c << 3 | c >> 2), 1.0) << c;
  for (int c = 0; c < 64; ++c) EXPECT_NEAR(LINEAR_OF_6BIT[c], 65535 * srgbToLinear(c << 2 | c >> 4), 1.0) << c;
  for (uint16_t p : {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x1234, 0xBEEF})
    EXPECT_NEAR(pixelLuminance(p), 65535 * pixelLinearLuminance(p), 2.0) << std::hex << p;
}

// Rapid flashes of the whole picture, of one quarter only (too small a share to flash the whole
// picture), and of a grey that flashes only as often as allowed: softened, no second fails; the
// measure itself finds the first two without the filter.
TEST(SoftenFlashes, NoSecondOfTheSoftenedViewHoldsThreeFlashesInThePictureOrAQuarter) {
  struct Case {
    const char* name;
    std::vector<uint16_t> bright, dark;
    int period;  // frames from one bright picture to the next
    bool failsUnsoftened;
  };
  const Case cases[] = {
      {"whole picture, every frame", filled(WHITE), filled(0), 2, true},
      {"whole picture, 10 a second", filled(WHITE), filled(0), 6, true},
      {"one quarter, grey", quarterFilled(GREY), filled(0), 2, true},
      {"whole picture, once a second", filled(WHITE), filled(0), 60, false},
  };
  for (const Case& c : cases) {
    FlashSoftener softener;
    FlashMeasure raw, softened;
    for (int frame = 0; frame < 5 * FRAMES_PER_SECOND; ++frame) {
      const uint16_t* in = (frame % c.period) < c.period / 2 ? c.bright.data() : c.dark.data();
      raw.add(in);
      softened.add(softener.soften(in));
    }
    for (int r = 0; r < REGIONS; ++r) {
      EXPECT_LT(softened.figures(r).worst, 3) << c.name << ", " << REGION_NAMES[r];
    }
    int rawWorst = 0;
    for (int r = 0; r < REGIONS; ++r) rawWorst = std::max(rawWorst, raw.figures(r).worst);
    EXPECT_EQ(rawWorst >= 3, c.failsUnsoftened) << c.name;
  }
}

// What keeps its brightness passes unchanged: moving pictures, a cut, a slow fade; and after
// rapid flashes end, the picture comes back whole within the spacing.
TEST(SoftenFlashes, PicturesThatDoNotFlashPassUnchangedAndTheViewRecoversSoon) {
  FlashSoftener softener;
  std::vector<uint16_t> p(PAGE_PIXELS);
  for (int frame = 0; frame < 120; ++frame) {  // stripes moving across, the same brightness throughout
    for (int i = 0; i < PAGE_PIXELS; ++i) p[i] = ((i + frame) / 7) % 2 ? WHITE : 0x0000;
    ASSERT_EQ(std::memcmp(softener.soften(p.data()), p.data(), PAGE_BYTES), 0) << "stripes, frame " << frame;
  }
  for (int level = 31; level >= 0; --level) {  // a fade to black, one red level a frame
    const std::vector<uint16_t> fade = filled(static_cast<uint16_t>(level << 11));
    ASSERT_EQ(std::memcmp(softener.soften(fade.data()), fade.data(), PAGE_BYTES), 0) << "fade, level " << level;
  }
  const std::vector<uint16_t> white = filled(WHITE), black = filled(0);
  EXPECT_EQ(std::memcmp(softener.soften(white.data()), white.data(), PAGE_BYTES), 0) << "a cut to white";
  for (int frame = 0; frame < 40; ++frame) softener.soften(frame % 2 ? white.data() : black.data());
  int frames = 1;
  while (std::memcmp(softener.soften(white.data()), white.data(), PAGE_BYTES) != 0) ++frames;
  EXPECT_LE(frames, FlashSoftener::SPACING_FRAMES) << "frames until the picture is whole again";
}

// The whole show as displayed, once: its own frames fail the measure (it flashes); the same
// frames softened pass it everywhere.
TEST(SoftenFlashes, TheWholeShowSoftenedHasNoSecondWithThreeFlashes) {
  struct Sink : FrameSink {
    FlashSoftener softener;
    FlashMeasure raw, softened;
    long blended = 0;  // frames not shown whole
    void frameShown(long, const uint16_t* page) override {
      static const std::vector<uint16_t> black = filled(0);
      const uint16_t* p = page ? page : black.data();
      raw.add(p);
      softened.add(softener.soften(p));
      blended += softener.lastBlend() < FlashSoftener::BLEND_ONE;
    }
  };
  auto sink = std::make_unique<Sink>();
  {
    HeadlessBoard board(HeadlessSettings{}, sink.get());
    setBoard(&board);
    runShow();
    board.finish();
    setBoard(nullptr);
  }
  ASSERT_GT(sink->raw.frames, 8000);
  std::printf("softened: %ld of %ld frames blended with the one before\n", sink->blended, sink->raw.frames);
  int rawWorst = 0;
  for (int r = 0; r < REGIONS; ++r) {
    const ChangeCounter::Figures raw = sink->raw.figures(r), soft = sink->softened.figures(r);
    std::printf(
        "%-12s  as shown: worst second %2d flashes (at frame %ld), %4ld seconds fail  |  softened: worst %d, "
        "%ld fail\n",
        REGION_NAMES[r], raw.worst, raw.worstAt + 1, raw.failingSeconds, soft.worst, soft.failingSeconds);
    EXPECT_LT(soft.worst, 3) << REGION_NAMES[r] << ": softened, the second from frame " << soft.firstFailing + 1;
    rawWorst = std::max(rawWorst, raw.worst);
  }
  EXPECT_GE(rawWorst, 3) << "the measure finds the show's own flashes";
}
