// Part set-up: once per part, the common steps on transforms 0..14, and each part's own steps.
#include <gtest/gtest.h>

#include <cstring>

#include "base/fixedpoint.h"
#include "base/tables.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "hardware/hardware.h"
#include "script/demostate.h"
#include "script/setup.h"

namespace {

Page frame;

class PartSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    buildCosineTable(cosineStorage);
    setOffscreenFrame(&frame);
    for (uint8_t& flag : partSetUpDone) flag = 0;
    demoState = DemoState{};
    // Every transform spinning and turned, so the set-up's changes show.
    for (int r = 0; r < 16; ++r) {
      setSpin(r, r + 1, 2 * r + 1, 3);
      transformSet.yaw[r] = 100 + r;
      transformSet.pitch[r] = 200 + r;
      transformSet.roll[r] = 300 + r;
      matFromEuler(transformSet.matrix[r], 11 * r, 7, 5);
    }
  }

  void setCounters() {
    demoState.cue = 4;
    demoState.scrollColumn = 17;
    demoState.travel = 19;
    demoState.shadePhase = 23;
  }

  void expectCounters() {
    EXPECT_EQ(demoState.cue, 4);
    EXPECT_EQ(demoState.scrollColumn, 17);
    EXPECT_EQ(demoState.travel, 19);
    EXPECT_EQ(demoState.shadePhase, 23);
  }
};

TEST_F(PartSetUp, IndicesOutsideOneToTenChangeNothing) {
  for (int p : {0, 11, -1}) {
    setCounters();
    Mat4 before = transformSet.matrix[3];
    setUpPart(p);
    expectCounters();
    EXPECT_EQ(std::memcmp(&before, &transformSet.matrix[3], sizeof before), 0);
    EXPECT_EQ(transformSet.yawSpin[3], 8);
  }
  EXPECT_EQ(partSetUpDone[0], 0);
}

TEST_F(PartSetUp, SecondCallDoesNothing) {
  setUpPart(3);
  EXPECT_EQ(partSetUpDone[3], 1);
  EXPECT_EQ(demoState.cue, 0);
  setCounters();
  setSpin(0, 5, 5, 5);
  setUpPart(3);
  expectCounters();
  EXPECT_EQ(transformSet.yawSpin[0], 10);
}

TEST_F(PartSetUp, CommonStepsSquareTransformsZeroToFourteen) {
  Mat4 square;
  matFromEuler(square, 0, 0, 0);
  // Part 1 touches no transform beyond the common steps.
  const Mat4 kept = transformSet.matrix[15];
  setUpPart(1);
  for (int r = 0; r < 15; ++r) {
    EXPECT_EQ(transformSet.yawSpin[r], 0) << r;
    EXPECT_EQ(transformSet.pitchSpin[r], 0) << r;
    EXPECT_EQ(transformSet.rollSpin[r], 0) << r;
    EXPECT_EQ(std::memcmp(&transformSet.matrix[r], &square, sizeof square), 0) << r;
    EXPECT_EQ(transformSet.yaw[r], 100 + r) << r;  // accumulators stay
    EXPECT_EQ(transformSet.roll[r], 300 + r) << r;
  }
  EXPECT_EQ(std::memcmp(&transformSet.matrix[15], &kept, sizeof kept), 0);
  EXPECT_EQ(transformSet.yawSpin[15], 32);
  EXPECT_EQ(transformSet.pitchSpin[15], 62);
  EXPECT_EQ(drawState.ramp, shadeRampB);
  EXPECT_EQ(drawState.colour, 0xFF37u);
}

TEST_F(PartSetUp, PartStepsSetTheirTransformsAfterTheCommonSteps) {
  setUpPart(7);
  EXPECT_EQ(transformSet.yaw[0], 4096);
  EXPECT_EQ(transformSet.pitch[0], 0);
  EXPECT_EQ(transformSet.roll[0], 0);
  EXPECT_EQ(transformSet.yaw[2], 0);
  EXPECT_EQ(transformSet.yawSpin[0], 48);
  EXPECT_EQ(transformSet.pitchSpin[2], -56);
  EXPECT_EQ(transformSet.rollSpin[1], 24);
  EXPECT_EQ(transformSet.yawSpin[3], 0);
  EXPECT_EQ(transformSet.yaw[1], 101);
  EXPECT_EQ(demoState.scrollColumn, 120);

  setUpPart(10);
  EXPECT_EQ(transformSet.yawSpin[0], 60);
  EXPECT_EQ(transformSet.yawSpin[2], 0);  // part 7's spin cleared by the common steps
  EXPECT_EQ(demoState.shadePhase, 20);
  EXPECT_EQ(drawState.modeTable[0], 2);
}

TEST_F(PartSetUp, PartSixPaintsItsTextures) {
  for (int i = 0; i < PAGE_PIXELS; ++i) frame.pixels[i] = 0xFFFF;
  std::memset(textureCaptions, 0xAB, 256 * 256 * 2);
  setUpPart(6);
  EXPECT_EQ(drawState.textureB, textureCaptions);
  EXPECT_EQ(cameraPath, &cameraPaths[8]);
  EXPECT_EQ(transformSet.yaw[2], 1536);
  EXPECT_EQ(transformSet.rollSpin[2], -40);
  // A white frame samples to the tint's white over 138 x 48 texels from (2, 3).
  EXPECT_EQ(textureBrushedScreen[3 * 256 + 2], 0xEEFC);
  EXPECT_EQ(textureBrushedScreen[50 * 256 + 139], 0xEEFC);
  // The caption area of textureCaptions is cleared from (1, 1) over 82 x 82 before the captions go on;
  // outside it the texture keeps what it held.
  EXPECT_EQ(textureCaptions[1 * 256 + 1], 0);
  EXPECT_EQ(textureCaptions[82 * 256 + 82], 0);
  EXPECT_EQ(textureCaptions[0], 0xABAB);
  EXPECT_EQ(textureCaptions[83 * 256 + 83], 0xABAB);
}

}  // namespace
