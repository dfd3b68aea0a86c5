// The timeline's per-part counter steps, vertex frames and the animation-register setters.
#include <gtest/gtest.h>

#include "base/tables.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "script/demostate.h"
#include "script/timeline.h"

namespace {

class Timeline : public ::testing::Test {
 protected:
  void SetUp() override {
    buildCosineTable(cosineStorage);
    demoState = DemoState{};
    selectObject(0);
  }
  // One step of part p at a position before its first cue.
  void step(int p) {
    demoState.part = p;
    runTimeline(0);
  }
};

TEST_F(Timeline, RegisterSetters) {
  const int slots[][2] = {{0, 0}, {5, 5}, {11, 11}, {12, 0}, {-1, 0}};
  for (const auto& s : slots) {
    selectObject(s[0]);
    EXPECT_EQ(currentObject, &sceneObjects[s[1]]) << s[0];
  }
  setOrbitMode(0x1FF);
  EXPECT_EQ(orbitMode, 0xFF);
  setOrbitMode(0x100);
  EXPECT_EQ(orbitMode, 0);
}

// Part 10's phase window narrows as scrollColumn runs out; the window uses scrollColumn before its step.
TEST_F(Timeline, PartTenPhaseWindow) {
  struct Case {
    int scrollColumn, phase, phaseAfter;
  };
  const Case cases[] = {
      {200, 22, 23}, {200, 23, 19}, {302, 23, 19},  // w = 25: the full window
      {310, 23, 19}, {310, 22, 23},                 // w = 23
      {330, 18, 14}, {330, 17, 18},                 // w = 18: (18, 14)
      {366, 10, 6},  {366, 9, 10},                  // w = 9: (10, 6)
      {405, 10, 6},
  };
  for (const Case& c : cases) {
    demoState.scrollColumn = c.scrollColumn;
    demoState.shadePhase = static_cast<uint8_t>(c.phase);
    step(10);
    EXPECT_EQ(demoState.shadePhase, c.phaseAfter) << c.scrollColumn << " " << c.phase;
    EXPECT_EQ(demoState.scrollColumn, c.scrollColumn < 405 ? c.scrollColumn + 1 : 405);
  }
}

TEST_F(Timeline, CountersWrapAtTheirLimits) {
  struct Case {
    int part;
    int phase, phaseAfter;
    int travel, countBAfter;
  };
  const Case cases[] = {
      {1, 0, 0, 248, 0},   {1, 0, 0, 240, 248}, {2, 27, 16, 254, 0}, {2, 28, 29, 10, 12},   {3, 5, 2, 251, 253},
      {3, 4, 5, 252, 252}, {6, 23, 20, 254, 0}, {8, 23, 20, 7, 7},   {9, 20, 17, 509, 511}, {9, 19, 20, 510, 510},
  };
  for (const Case& c : cases) {
    demoState.shadePhase = static_cast<uint8_t>(c.phase);
    demoState.travel = c.travel;
    step(c.part);
    EXPECT_EQ(demoState.shadePhase, c.phaseAfter) << "part " << c.part;
    EXPECT_EQ(demoState.travel, c.countBAfter) << "part " << c.part;
  }
  // Part 7 holds travel at 255 once its cue is reached, and wraps it to 0 before.
  demoState.travel = 254;
  demoState.cue = 0;
  step(7);
  EXPECT_EQ(demoState.travel, 0);
  demoState.travel = 254;
  demoState.cue = 1;
  step(7);
  EXPECT_EQ(demoState.travel, 255);
}

TEST_F(Timeline, PartFourStepsItsPrivateFrames) {
  demoState.panoramaColumn = 12;
  demoState.panoramaRow = 15;
  demoState.finFrame = 47;
  demoState.tentacleFrameB = 79;
  demoState.tentacleFrameC = 5;
  demoState.animFrame = 62;
  step(4);
  EXPECT_EQ(currentObject, &sceneObjects[4]);
  EXPECT_EQ(demoState.panoramaColumn, 0);
  EXPECT_EQ(demoState.panoramaRow, 3);
  EXPECT_EQ(demoState.finFrame, 0);
  EXPECT_EQ(demoState.tentacleFrameB, 0);
  EXPECT_EQ(demoState.tentacleFrameC, 6);
  EXPECT_EQ(demoState.animFrame, 3);
}

// Vertex frames land on the run of vertices their table covers, at the frame just stepped to.
TEST_F(Timeline, VertexFramesWriteTheSteppedFrame) {
  SceneObject& seven = sceneObjects[0];
  seven.vertexCount = 300;
  selectObject(0);
  demoState.animFrame = 60;  // steps to 63; the second run plays frame (63 + 19) mod 64 = 18
  const int n = ANIM_PART7.vertices;
  animPart7[63 * 3 * n] = 1234;
  animPart7[18 * 3 * n + 3 * (n - 1) + 2] = -77;
  step(7);
  EXPECT_EQ(seven.vertices[43].x, 1234);
  EXPECT_EQ(seven.vertices[159 + n - 1].z, -77);

  SceneObject& ten = sceneObjects[10];
  ten.vertexCount = 200;
  demoState.animFrame = 79;  // wraps to frame 0
  animPart1[0] = 55;
  animPart1[3 * 193 + 1] = 66;
  step(1);
  EXPECT_EQ(demoState.animFrame, 0);
  EXPECT_EQ(ten.vertices[1].x, 55);
  EXPECT_EQ(ten.vertices[194].y, 66);
}

// Part 5's drops climb 20 a frame and fall 1040 every 53rd frame.
TEST_F(Timeline, PartFiveDropsFallEveryFiftyThirdFrame) {
  SceneObject& drops = sceneObjects[3];
  drops.vertexCount = 2;
  drops.vertices[1].y = 0;
  drops.vertices[2].y = 500;
  demoState.travel = 790;
  for (int frame = 1; frame <= 53; ++frame) step(5);
  EXPECT_EQ(demoState.dropCount, 0);
  EXPECT_EQ(drops.vertices[1].y, 52 * 20 - 1040);
  EXPECT_EQ(drops.vertices[2].y, 500);
  EXPECT_EQ(demoState.travel, 802);  // stops once it has reached 800
  EXPECT_EQ(transformSet.rollSpin[0], 64);
  EXPECT_EQ(transformSet.yawSpin[2], 40);
}

}  // namespace
