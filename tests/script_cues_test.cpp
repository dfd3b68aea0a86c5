// The cue sequencer and the part switches of the timeline.
#include <gtest/gtest.h>

#include "base/fixedpoint.h"
#include "base/tables.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "hardware/hardware.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/setup.h"
#include "script/timeline.h"

namespace {

Page frame;

class Cues : public ::testing::Test {
 protected:
  void SetUp() override {
    buildCosineTable(cosineStorage);
    setOffscreenFrame(&frame);  // part 6's set-up samples it
    demoState = DemoState{};
    demoState.panoramaRow = 3;
    for (uint8_t& flag : partSetUpDone) flag = 0;
    currentTransforms = &transformSet;
    currentObject = &sceneObjects[0];
    cameraPath = &cameraPaths[0];
    pathOrigin = 0;
    pathFirstKey = 2;
    pathKeyStep = 0;
    setOrbitMode(0);
  }

  // Enters part p as the frame loop does: switched to, then set up by its first frame.
  void enter(int p) {
    demoState.part = p;
    setUpPart(p);
  }
};

TEST_F(Cues, JumpOverTwoThresholdsFiresOnlyTheFirstAction) {
  enter(1);
  runTimeline(500000);
  EXPECT_EQ(demoState.cue, 0);
  runTimeline(900000);
  EXPECT_EQ(demoState.cue, 2);
  EXPECT_EQ(transformSet.pitch[0], 218);  // cue 1's snap, not cue 2's (168)
  EXPECT_EQ(transformSet.roll[0], 152);
  EXPECT_EQ(transformSet.yaw[1], 152);
  Mat4 expected;
  matFromEuler(expected, 580, 218, 152);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(transformSet.matrix[0].m[i], expected.m[i]) << i;
  // Reaching cue 2 again in later frames never fires its action.
  runTimeline(910000);
  EXPECT_EQ(demoState.cue, 2);
  EXPECT_EQ(transformSet.pitch[0], 218);
}

TEST_F(Cues, PositionEqualToAThresholdHasNotReachedIt) {
  struct Case {
    int part;
    uint32_t threshold;
  };
  const Case cases[] = {{1, 580000}, {2, 2190000}, {3, 3378250}, {5, 5655750}, {8, 10160000}, {9, 11280000}};
  for (const Case& c : cases) {
    SetUp();
    enter(c.part);
    runTimeline(c.threshold);
    EXPECT_EQ(demoState.cue, 0) << c.part;
    runTimeline(c.threshold + 1);
    EXPECT_EQ(demoState.cue, 1) << c.part;
  }
  SetUp();
  enter(1);
  runTimeline(1980000);
  EXPECT_EQ(demoState.part, 1);
  runTimeline(1980001);
  EXPECT_EQ(demoState.part, 2);
}

TEST_F(Cues, SwitchFrameRunsTheOldPartsRules) {
  enter(1);
  runTimeline(1700001);
  ASSERT_EQ(demoState.cue, 5);
  pathOrigin = 77;
  runTimeline(1980001);
  EXPECT_EQ(demoState.part, 2);
  EXPECT_EQ(pathOrigin, 1980000u);
  EXPECT_EQ(demoState.cue, 5);
  // Part 2's set-up runs in the next frame; its cue stays 0 until its first threshold.
  setUpPart(2);
  EXPECT_EQ(demoState.cue, 0);
  runTimeline(2000000);
  runTimeline(2190000);
  EXPECT_EQ(demoState.cue, 0);
  runTimeline(2190001);
  EXPECT_EQ(demoState.cue, 1);
}

TEST_F(Cues, PathActionsFireOnceWhenTheirCueIsReached) {
  enter(2);
  runTimeline(2260001);  // from cue 0 straight past cues 1..3: only cue 1 (no action) fires
  EXPECT_EQ(demoState.cue, 3);
  EXPECT_EQ(cameraPath, &cameraPaths[3]);
  SetUp();
  enter(2);
  runTimeline(2225001);
  runTimeline(2260001);
  EXPECT_EQ(cameraPath, &cameraPaths[6]);
  EXPECT_EQ(pathOrigin, 2260000u);
  EXPECT_EQ(pathFirstKey, 0);
  runTimeline(2505001);
  runTimeline(2540001);
  EXPECT_EQ(demoState.cue, 6);
  EXPECT_EQ(cameraPath, &cameraPaths[9]);
  EXPECT_EQ(pathFirstKey, 2);
  EXPECT_EQ(pathKeyStep, 3);
  EXPECT_EQ(pathOrigin, 2540000u);
}

TEST_F(Cues, PartSixShowsPathEightUntilItsFirstCue) {
  enter(6);
  cameraPath = &cameraPaths[1];
  pathKeyStep = 4;
  runTimeline(6771125);
  EXPECT_EQ(cameraPath, &cameraPaths[8]);
  EXPECT_EQ(demoState.cue, 0);
  EXPECT_EQ(pathKeyStep, 4);
  cameraPath = &cameraPaths[1];
  runTimeline(6771126);
  EXPECT_EQ(cameraPath, &cameraPaths[1]);
  EXPECT_EQ(demoState.cue, 1);
  EXPECT_EQ(pathKeyStep, 0);
}

TEST_F(Cues, PartFiveBumpsTransformZeroByItsRollRate) {
  enter(5);
  setSpin(0, 17, 1, 32);  // what the previous frame's part-5 step left
  transformSet.yaw[0] = 100;
  transformSet.pitch[0] = 200;
  transformSet.roll[0] = 300;
  demoState.travel = 500;
  runTimeline(5655751);
  // The spin step adds (34, 2, 64); the bump adds (2, 8, 32) x 64.
  EXPECT_EQ(transformSet.yaw[0], 100 + 34 + 128);
  EXPECT_EQ(transformSet.pitch[0], 200 + 2 + 512);
  EXPECT_EQ(transformSet.roll[0], 300 + 64 + 2048);
  EXPECT_EQ(demoState.travel, 0);
  EXPECT_EQ(pathOrigin, 5655750u);
}

TEST_F(Cues, ShowEndsAtTheFirstPositionAboveTheLastThreshold) {
  enter(10);
  runTimeline(12800000);
  EXPECT_EQ(demoState.finished, 0);
  runTimeline(12800001);
  EXPECT_EQ(demoState.finished, 1);
  EXPECT_EQ(demoState.part, 10);
}

// The whole script at one frame per 1/60 s of music: each part starts in the first frame
// above its predecessor's end, and every part's cues count up through all its thresholds.
TEST_F(Cues, WholeScriptSwitchesPartsAtTheirEnds) {
  enter(1);
  int lastPart = 1;
  int maxCue[PART_COUNT] = {};
  uint32_t t = 0;
  for (; !demoState.finished && t < 13000000; t += 1470) {
    drawCurrentPart(&frame);
    runTimeline(t);
    ASSERT_EQ(timelinePosition(), t);
    if (demoState.part != lastPart) {
      ASSERT_EQ(demoState.part, lastPart + 1);
      const uint32_t end = partScripts[lastPart].end;
      EXPECT_GT(t, end);
      EXPECT_LE(t - 1470, end);
      lastPart = demoState.part;
    } else if (demoState.cue > maxCue[lastPart]) {
      maxCue[lastPart] = demoState.cue;
    }
  }
  EXPECT_EQ(demoState.finished, 1);
  EXPECT_EQ(t - 1470 > 12800000 && t - 2940 <= 12800000, true);
  for (int p = 1; p < PART_COUNT; ++p) EXPECT_EQ(maxCue[p], partScripts[p].cueCount) << p;
}

}  // namespace
