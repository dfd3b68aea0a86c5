// The hardware layer's register traffic, checked through a recording register bus.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "hardware/hardware.h"

namespace {

// One register transaction. The defaulted equality lets a test compare a whole log at once, which
// pins kind, width, offset, value and order together.
struct Access {
  char kind;  // 'r' or 'w'
  int width;  // 16 or 32
  uint32_t offset;
  uint32_t value;
  bool operator==(const Access&) const = default;
};

// gtest uses this to print mismatched logs; a 16-bit write of 640 to 0x290C shows as w16(0x290c,
// 0x280).
std::ostream& operator<<(std::ostream& os, const Access& a) {
  return os << a.kind << a.width << "(0x" << std::hex << a.offset << ", 0x" << a.value << ")";
}

// Records every access; reads come from per-register scripts, then from the last value written.
class RecordingBus : public RegisterBus {
 public:
  std::vector<Access> log;
  // Levels are taken from the front, so an emptied queue proves the tested code polled at least as
  // often as scripted.
  std::map<uint32_t, std::deque<uint32_t>> script;
  // Tests also preset levels here directly; unlike scripted ones they survive any number of reads.
  std::map<uint32_t, uint32_t> value;

  uint16_t read16(uint32_t o) override { return static_cast<uint16_t>(next(o, 16)); }
  uint32_t read32(uint32_t o) override { return next(o, 32); }
  void write16(uint32_t o, uint16_t v) override { put(o, v, 16); }
  void write32(uint32_t o, uint32_t v) override { put(o, v, 32); }

 private:
  // A scripted level wins over the stored one but does not replace it. The log keeps the full
  // 32-bit value, before read16 narrows it.
  uint32_t next(uint32_t o, int width) {
    // A register never written or preset reads as 0, because operator[] inserts a zero entry.
    uint32_t v = value[o];
    auto it = script.find(o);
    if (it != script.end() && !it->second.empty()) {
      v = it->second.front();
      it->second.pop_front();
    }
    log.push_back({'r', width, o, v});
    return v;
  }
  void put(uint32_t o, uint32_t v, int width) {
    value[o] = v;
    log.push_back({'w', width, o, v});
  }
};

// Only the registers and the display window are backed by anything; the other services return
// null, report success or do nothing.
class FakeBoard : public Board {
 public:
  RecordingBus bus;
  std::unique_ptr<uint8_t[]> display{new uint8_t[DISPLAY_WINDOW_BYTES]};
  RegisterBus& registers() override { return bus; }
  uint8_t* displayWindow() override { return display.get(); }
  uint8_t* coprocessorWindow() override { return nullptr; }
  SoundDevice* openSound(const char*) override { return nullptr; }
  bool startAgent(AgentId, AgentStep) override { return true; }
  void stopAgent(AgentId) override {}
  void sleepMilliseconds(unsigned) override {}
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}
};

class HardwareTest : public ::testing::Test {
 protected:
  FakeBoard fake;
  Page frame;

  void SetUp() override {
    std::memset(fake.display.get(), 0xA5, DISPLAY_WINDOW_BYTES);
    // The board has to be installed before openHardware, which writes its registers and display
    // window.
    setBoard(&fake);
    setOffscreenFrame(&frame);
    openHardware();
    // The loop ends on a flip that returned 1, so the next flip in the test returns 0.
    while (flipPages() != 1) {  // the toggle is global: start every test at toggle 0
    }
    // Drops the traffic of opening and flipping; the stored register values stay.
    fake.bus.log.clear();
  }
  // The fake dies with the fixture, so the global board pointer must not outlive it.
  void TearDown() override { setBoard(nullptr); }

  const uint8_t* page(int i) { return fake.display.get() + (i == 0 ? DISPLAY_PAGE0_OFFSET : DISPLAY_PAGE1_OFFSET); }
};

TEST_F(HardwareTest, OpenBlanksBothDisplayPagesExactlyAndSetsUpTheRgbLayer) {
  fake.bus.log.clear();
  // SetUp has already opened the hardware and zeroed the pages, so the pattern is laid again to
  // show that this call does the clearing.
  std::memset(fake.display.get(), 0xA5, DISPLAY_WINDOW_BYTES);
  openHardware();
  const std::vector<Access> expected = {{'w', 16, 0x28DA, 0x04AB}, {'w', 16, 0x290C, 640}};
  EXPECT_EQ(fake.bus.log, expected);
  for (int i = 0; i < 2; ++i) {
    const uint8_t* p = page(i);
    for (int b = 0; b < DISPLAY_PAGE_BYTES; ++b) ASSERT_EQ(p[b], 0) << "page " << i << " byte " << b;
    EXPECT_EQ(p[DISPLAY_PAGE_BYTES], 0xA5) << "page " << i << " cleared past its 241 rows";
    EXPECT_EQ(p[-1], 0xA5);
  }
  EXPECT_EQ(displayPage(0), page(0));
  EXPECT_EQ(displayPage(1), page(1));
}

TEST_F(HardwareTest, FlipsAlternatePagesWritingTheAddressRegistersInOrder) {
  const uint16_t highs[3] = {0x0290, 0x0298, 0x0290};
  for (int i = 0; i < 3; ++i) {
    fake.bus.log.clear();
    EXPECT_EQ(flipPages(), i % 2);
    const std::vector<Access> expected = {
        {'w', 16, 0x290E, 0}, {'w', 16, 0x2912, 0}, {'w', 16, 0x2910, highs[i]}, {'w', 16, 0x2914, highs[i]}};
    EXPECT_EQ(fake.bus.log, expected) << "flip " << i + 1;
  }
}

TEST_F(HardwareTest, PresentCopiesRows0To235IntoTheHiddenPageAtRow2AndLeavesTheBordersZero) {
  for (int round = 0; round < 4; ++round) {
    // Setting bit 0 keeps every pixel nonzero, distinct from the borders. Rounds 0 and 2 share a
    // page and differ by 2 in every pixel (pixel 0 is 1, then 3), as do rounds 1 and 3, so a stale
    // row would show.
    for (int i = 0; i < PAGE_PIXELS; ++i) frame.pixels[i] = static_cast<uint16_t>(i * 7 + round + 1) | 1;
    const int hidden = round % 2;  // toggle 0: page 0 is hidden
    presentFrame();
    const auto* dst = reinterpret_cast<const uint16_t*>(page(hidden));
    for (int y = 0; y < DISPLAY_PAGE_ROWS; ++y) {
      for (int x = 0; x < PAGE_WIDTH; ++x) {
        // Display row 2 takes frame row 0 and row 237 takes frame row 235; the rows outside that
        // range must be 0.
        const uint16_t want = (y >= 2 && y < 238) ? frame.pixels[(y - 2) * PAGE_WIDTH + x] : 0;
        ASSERT_EQ(dst[y * PAGE_WIDTH + x], want) << "round " << round << " row " << y << " column " << x;
      }
    }
    flipPages();
  }
  EXPECT_EQ(page(0)[DISPLAY_PAGE_BYTES], 0xA5);  // nothing written past the page
}

TEST_F(HardwareTest, CpuClockProgramsThePllWithInterruptsMaskedAndWaitsForIt) {
  struct Case {
    unsigned mhz;
    uint16_t pll;
  };
  // Each 40 MHz step adds 0x1000 to the expected PLL word.
  for (const Case c : {Case{240, 0x5904}, Case{160, 0x3904}, Case{200, 0x4904}}) {
    fake.bus.log.clear();
    fake.bus.script[0x0808] = {0x12345678};
    fake.bus.script[0x0902] = {1, 1, 0};  // two polls see the change in progress
    setCpuClock(c.mhz);
    // The old value of 0x0808 must come back last, only after 0x0902 has read 0.
    const std::vector<Access> expected = {{'r', 32, 0x0808, 0x12345678}, {'w', 32, 0x0808, 0xFF8FFFE7},
                                          {'w', 16, 0x0910, c.pll},      {'r', 16, 0x0902, 1},
                                          {'r', 16, 0x0902, 1},          {'r', 16, 0x0902, 0},
                                          {'w', 32, 0x0808, 0x12345678}};
    EXPECT_EQ(fake.bus.log, expected) << c.mhz << " MHz";
  }
}

TEST_F(HardwareTest, ButtonsAreThePortLevelsComplementedAndMasked) {
  struct Case {
    uint16_t portC, portD;
    ButtonState want;
  };
  // A low pin means held. Port D forms the upper half: 0xFF3F complements to 0x00C0, which lands
  // at 0x00C00000. Port C's 0xFFAA complements to 0x0055, which the mask removes.
  const Case cases[] = {
      {0xFFFF, 0xFFFF, 0},                              // nothing held
      {0xFFFF, 0xFF3F, BUTTON_VOLUP | BUTTON_VOLDOWN},  // both volume keys: 0x00C00000
      {0xFFAA, 0xFFFF, 0},                              // stick directions only
      {0xFEFF, 0xFFFF, BUTTON_START},
      {0x00FF, 0xF7FF, 0x0000FF00 | BUTTON_STICK},  // all eight port C buttons, stick push
      {0x0000, 0x0000, BUTTON_MASK},                // every pin low
  };
  for (const Case& c : cases) {
    fake.bus.value[0x1184] = c.portC;
    fake.bus.value[0x1186] = c.portD;
    EXPECT_EQ(readButtons(), c.want) << std::hex << c.portC << " " << c.portD;
  }
  EXPECT_EQ(readButtons(), BUTTON_MASK);
  EXPECT_EQ(fake.bus.log.back().offset, 0x1186u);
}

TEST_F(HardwareTest, StartIsReadFromThePortAtTheMomentOfTheCall) {
  fake.bus.value[0x1184] = 0xFEFF;
  EXPECT_EQ(startPressed(), 1);
  fake.bus.value[0x1184] = 0xFFFF;
  EXPECT_EQ(startPressed(), 0);
  // Only bit 8 is high, so a test of the whole port instead of that bit would fail here.
  fake.bus.value[0x1184] = 0x0100;  // every other button held, START released
  EXPECT_EQ(startPressed(), 0);
  // One read per call shows that no level is cached.
  EXPECT_EQ(fake.bus.log.size(), 3u);
}

TEST_F(HardwareTest, VerticalBlankWaitPollsTheSyncBitAsTheDisplayModeSays) {
  struct Case {
    uint16_t mode;
    std::deque<uint32_t> sync;  // levels of 0x1182, read in turn
    size_t reads;               // sync reads before the wait returns
  };
  // In the five-read case two high reads end the current pulse, two low reads follow, and the
  // fifth sees the rise. Each script must end on a level that finishes the wait, since an
  // exhausted one reads 0.
  const Case cases[] = {
      {0, {0x10}, 1},                    // level already high: returns at once
      {0, {0, 0, 0, 0x10}, 4},           // waits for the level to rise
      {0, {0xFFEF, 0xFFFF}, 2},          // only bit 4 counts
      {1, {0x10, 0x10, 0, 0, 0x10}, 5},  // full edge: high ends, then low ends
      {1, {0, 0x10}, 2},                 // starts low: waits for the rise only
      {0x8001, {0, 0x10}, 2},            // bit 0 alone chooses the edge wait
  };
  for (const Case& c : cases) {
    fake.bus.log.clear();
    fake.bus.value[0x2804] = c.mode;
    fake.bus.script[0x1182] = c.sync;
    waitVblank();
    ASSERT_FALSE(fake.bus.log.empty());
    EXPECT_EQ(fake.bus.log[0], (Access{'r', 16, 0x2804, c.mode}));
    // The first entry is the mode read, so it is left out of the count.
    EXPECT_EQ(fake.bus.log.size() - 1, c.reads) << "mode " << c.mode;
    EXPECT_TRUE(fake.bus.script[0x1182].empty()) << "mode " << c.mode;
    for (size_t i = 1; i < fake.bus.log.size(); ++i) EXPECT_EQ(fake.bus.log[i].offset, 0x1182u);
  }
}

}  // namespace
