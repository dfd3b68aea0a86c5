// The PC boards' register model: the registers it stands in for, seen through a minimal board.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/decoder.h"
#include "hardware/hardware.h"
#include "platform/registermodel.h"

namespace {

struct SpyBoard : Board {
  std::vector<std::pair<char, AgentId>> calls;  // '+' started, '-' stopped
  std::vector<AgentStep> steps;
  RegisterBus& registers() override { return *bus; }
  uint8_t* displayWindow() override { return nullptr; }
  uint8_t* coprocessorWindow() override { return nullptr; }
  SoundDevice* openSound(const char*) override { return nullptr; }
  bool startAgent(AgentId id, AgentStep step) override {
    calls.push_back({'+', id});
    steps.push_back(step);
    return true;
  }
  void stopAgent(AgentId id) override { calls.push_back({'-', id}); }
  void sleepMilliseconds(unsigned) override {}
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}
  RegisterBus* bus = nullptr;
};

struct Sink : FrameSink {
  std::vector<std::pair<long, const uint16_t*>> frames;
  void frameShown(long frame, const uint16_t* page) override { frames.push_back({frame, page}); }
};

class Model : public RegisterModel {
 public:
  Model(Board& b, const uint8_t* display, FrameSink* sink, long limit) : RegisterModel(b, display, sink, limit) {}
  uint32_t held = 0;
  int syncReads = 0;

 protected:
  bool readSync() override { return ++syncReads % 2 == 0; }
  uint32_t heldButtons() override { return held; }
};

class RegisterModelTest : public ::testing::Test {
 protected:
  SpyBoard spy;
  Sink sink;
  std::unique_ptr<uint8_t[]> display{new uint8_t[DISPLAY_WINDOW_BYTES]()};
  Model model{spy, display.get(), &sink, 3};

  void flipTo(uint16_t high, uint16_t low = 0) {
    model.write16(REG_RGB_ODD_LOW, low);
    model.write16(REG_RGB_EVEN_LOW, low);
    model.write16(REG_RGB_ODD_HIGH, high);
    model.write16(REG_RGB_EVEN_HIGH, high);
  }
};

TEST_F(RegisterModelTest, ButtonsReadActiveLowOnTheirPorts) {
  EXPECT_EQ(model.read16(REG_GPIO_C), 0xFFFF);
  EXPECT_EQ(model.read16(REG_GPIO_D), 0xFFFF);
  model.held = BUTTON_START | BUTTON_Y | BUTTON_VOLDOWN | BUTTON_STICK | 1u << 2;  // and a direction
  EXPECT_EQ(model.read16(REG_GPIO_C), 0x7EFB);
  EXPECT_EQ(model.read16(REG_GPIO_D), 0xF7BF);
}

TEST_F(RegisterModelTest, ClockChangesAreAlwaysDoneAndOtherRegistersKeepTheirValue) {
  model.write16(REG_CLOCK_STATUS, 0x0003);
  EXPECT_EQ(model.read16(REG_CLOCK_STATUS), 0x0002);
  model.write32(REG_INTERRUPT_MASK, 0xFF8FFFE7);
  EXPECT_EQ(model.read32(REG_INTERRUPT_MASK), 0xFF8FFFE7u);
  EXPECT_EQ(model.read16(REG_INTERRUPT_MASK + 2), 0xFF8F);
  model.write16(REG_MAIN_PLL, 0x5904);
  EXPECT_EQ(model.read16(REG_MAIN_PLL), 0x5904);
  EXPECT_EQ(model.read16(REG_GPIO_B), 0);  // the sync level comes from the board's clock
  EXPECT_EQ(model.read16(REG_GPIO_B), VSYNC_BIT);
}

TEST_F(RegisterModelTest, ReleasingTheCoprocessorStartsTheDecoderAndHoldingItStopsIt) {
  model.write16(REG_COPROCESSOR_RESET, 0x0083);  // held at the start: nothing runs yet
  model.write16(REG_COPROCESSOR_RESET, 0x0003);
  model.write16(REG_COPROCESSOR_RESET, 0x0003);  // released again: still the one decoder
  model.write16(REG_COPROCESSOR_RESET, 0x0083);
  model.write16(REG_COPROCESSOR_RESET, 0x0083);
  const std::vector<std::pair<char, AgentId>> want = {{'+', AGENT_DECODER}, {'-', AGENT_DECODER}};
  EXPECT_EQ(spy.calls, want);
  ASSERT_EQ(spy.steps.size(), 1u);
  EXPECT_EQ(spy.steps[0], &decoderStep);
}

TEST_F(RegisterModelTest, EachFlipShowsTheNamedPageUpToTheFrameLimitThenStartIsHeld) {
  flipTo(PAGE0_ADDRESS_HIGH);
  flipTo(PAGE1_ADDRESS_HIGH);
  EXPECT_EQ(model.read16(REG_GPIO_C) & BUTTON_START, BUTTON_START);  // released
  flipTo(0x0000);              // names nothing in the display window: a black picture
  flipTo(PAGE0_ADDRESS_HIGH);  // past the limit: not shown to the sink
  ASSERT_EQ(sink.frames.size(), 3u);
  EXPECT_EQ(sink.frames[0].first, 1);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(sink.frames[0].second), display.get() + DISPLAY_PAGE0_OFFSET);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(sink.frames[1].second), display.get() + DISPLAY_PAGE1_OFFSET);
  EXPECT_EQ(sink.frames[2].second, nullptr);
  EXPECT_EQ(model.framesShown(), 4);
  EXPECT_EQ(model.read16(REG_GPIO_C) & BUTTON_START, 0u);  // held once the limit is reached
  // The window ends at 0x02F00000: the last picture that fits starts 153,600 bytes before.
  flipTo(0x02ED, 0xA800);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(model.shownPage()), display.get() + 0x6DA800);
  flipTo(0x02ED, 0xA802);
  EXPECT_EQ(model.shownPage(), nullptr);
  flipTo(0x0290, 0x0001);  // not on a pixel boundary
  EXPECT_EQ(model.shownPage(), nullptr);
  flipTo(0x027F, 0xFFFE);  // below the window
  EXPECT_EQ(model.shownPage(), nullptr);
}

}  // namespace
