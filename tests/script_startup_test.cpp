// A whole start-up on the headless board: the loading checkpoints in order, each shown once,
// the CPU clock steps between them, and part 1 set up when it returns.
#include <gtest/gtest.h>

#include <vector>

#include "audio/music.h"
#include "board/board.h"
#include "engine3d/sceneobject.h"
#include "fx2d/drawstate.h"
#include "hardware/hardware.h"
#include "main/startup.h"
#include "platform/headless/headlessboard.h"
#include "script/demostate.h"
#include "script/setup.h"

namespace {

// One event of start-up as the display and the clock registers see it: a flip (with the
// checkpoint and phase of the frame it shows) or a write of the main PLL.
struct Event {
  int checkpoint;  // -1 for a PLL write
  int phase;
  uint16_t pll;
  bool operator==(const Event&) const = default;
};

class RecordingBus : public RegisterBus {
 public:
  explicit RecordingBus(RegisterBus& inner) : inner_(inner) {}
  uint16_t read16(uint32_t offset) override { return inner_.read16(offset); }
  void write16(uint32_t offset, uint16_t value) override {
    if (offset == REG_RGB_ODD_HIGH) events.push_back({demoState.loadProgress, demoState.shadePhase, 0});
    if (offset == REG_MAIN_PLL) events.push_back({-1, 0, value});
    inner_.write16(offset, value);
  }
  uint32_t read32(uint32_t offset) override { return inner_.read32(offset); }
  void write32(uint32_t offset, uint32_t value) override { inner_.write32(offset, value); }
  std::vector<Event> events;

 private:
  RegisterBus& inner_;
};

// The headless board with its register bus recorded.
class RecordingBoard : public Board {
 public:
  explicit RecordingBoard(HeadlessBoard& inner) : inner_(inner), bus(inner.registers()) {}
  RegisterBus& registers() override { return bus; }
  uint8_t* displayWindow() override { return inner_.displayWindow(); }
  uint8_t* coprocessorWindow() override { return inner_.coprocessorWindow(); }
  SoundDevice* openSound(const char* path) override { return inner_.openSound(path); }
  bool startAgent(AgentId id, AgentStep step) override { return inner_.startAgent(id, step); }
  void stopAgent(AgentId id) override { inner_.stopAgent(id); }
  void sleepMilliseconds(unsigned ms) override { inner_.sleepMilliseconds(ms); }
  void replaceWithLauncher(const char*, const char*, char* const[]) override {}

 private:
  HeadlessBoard& inner_;

 public:
  RecordingBus bus;
};

TEST(StartUp, ShowsEveryCheckpointOnceAndEndsInPartOne) {
  HeadlessBoard headless(HeadlessSettings{}, nullptr);
  RecordingBoard recording(headless);
  setBoard(&recording);
  static Page frame;
  runStartup(&frame);

  const int checkpoints[] = {0,   1,   15,  20,  26,  30,  33,  36,  60,  98,  110,
                             120, 125, 130, 135, 140, 150, 152, 165, 188, 192, 310};
  std::vector<Event> expected;
  int phase = 0;
  for (int c : checkpoints) {
    phase = phase + 1 == 11 ? 8 : phase + 1;  // 1, 2, ... 10, then 8, 9, 10, 8, ...
    expected.push_back({c, phase, 0});
    if (c == 0) expected.push_back({-1, 0, 0x3904});    // 160 MHz while loading
    if (c == 150) expected.push_back({-1, 0, 0x5904});  // 240 MHz before the music starts
  }
  EXPECT_EQ(recording.bus.events, expected);

  EXPECT_EQ(demoState.part, 1);
  EXPECT_EQ(partSetUpDone[1], 1);
  EXPECT_EQ(demoState.cue, 0);
  EXPECT_EQ(demoState.loadProgress, 310);
  EXPECT_EQ(orbitMode, 0);
  EXPECT_EQ(pathFirstKey, 2);
  const int32_t modes[16] = {0, 1, 2, 4, 0, 5, 0, 0, 0, 4};
  for (int m = 0; m < 16; ++m) EXPECT_EQ(drawState.modeTable[m], modes[m]) << m;

  // Slots assembled from several meshes or regrouped carry their groups.
  auto groupCount = [](const SceneObject& obj, int g) {
    int n = 0;
    for (int i = 1; i <= obj.vertexCount; ++i) n += obj.vertices[i].group == g;
    return n;
  };
  for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(sceneObjects[slot].ready, 1) << slot;
  EXPECT_EQ(groupCount(sceneObjects[2], 2), groupCount(sceneObjects[2], 0));
  EXPECT_EQ(groupCount(sceneObjects[3], 2), sceneObjects[3].vertexCount);
  const int slot10Second = groupCount(sceneObjects[10], 2);
  EXPECT_GT(slot10Second, 0);
  EXPECT_EQ(groupCount(sceneObjects[10], 3), slot10Second);
  EXPECT_EQ(groupCount(sceneObjects[10], 1) + 2 * slot10Second, sceneObjects[10].vertexCount);
  EXPECT_EQ(currentObject, &sceneObjects[0]);

  stopMusic();
  setBoard(nullptr);
}

}  // namespace
