/*
 * Advances the show by one step a frame on the music clock. runTimeline notes the position and
 * part, moves the transforms, steps the part's counters and vertex animation, and last compares
 * the position with the part's cues and end. A change of part made there shows at the next
 * drawCurrentPart, whose frame function sets the new part up. The step functions share the
 * counters of demoState, so one counter serves different ends in different parts.
 */
#include "script/timeline.h"

#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/loading.h"
#include "script/parts.h"

namespace {

uint32_t lastPosition = 0;
// Kept apart from demoState.part, which runCues may already have moved on to the next part by the
// end of the step.
int lastPart = 0;

// Adds `add`, wrapping in the counter's own width, and stores `reset` when the result is above `limit`.
template <class T>
void stepAbove(T& value, int add, int limit, int reset) {
  value = static_cast<T>(value + add);
  // Tested after the wrap: a counter at 248 stepped by 8 against limit 255 reaches 256 and resets,
  // while in an 8-bit type the wrap itself gives 0.
  if (value > limit) value = static_cast<T>(reset);
}

// Frame k of a vertex-animation table, written over vertices first .. first + n - 1 (n: the
// table's vertices).
void vertexFrame(SceneObject& object, const VertexAnimation& a, int k, int first) {
  setVertexFrame(object, a.frame(k), a.vertices, first);
}

void stepPart0() {
  DemoState& d = demoState;
  d.phase = static_cast<uint8_t>(d.phase + 1);
  if (d.phase == 11) d.phase = 8;
  d.countC = static_cast<uint16_t>(d.loadProgress);
}

void stepPart1() {
  DemoState& d = demoState;
  stepAbove(d.countB, 8, 255, 0);
  stepAbove(d.animFrame, 1, ANIM_PART1.frames - 1, 0);
  vertexFrame(sceneObjects[10], ANIM_PART1, d.animFrame, 1);
}

void stepPart2() {
  DemoState& d = demoState;
  d.phase = static_cast<uint8_t>(d.phase + 1);
  // Once past 15 the phase cycles through 16..27. The part's set-up does not write it, so it
  // enters from the previous part's value.
  if (d.phase == 28) d.phase = 16;
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.countB, 2, 255, 0);
  stepAbove(d.countA, 1, 359, 0);
  d.animFrame = (d.animFrame + 1) % ANIM_PART2.frames;
  vertexFrame(sceneObjects[0], ANIM_PART2, d.animFrame, 1);
}

void stepPart3() {
  DemoState& d = demoState;
  stepAbove(d.phase, 1, 5, 2);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  // Climbs in twos from 0 and rests at 252.
  if (d.countB <= 251) d.countB += 2;
}

void stepPart4() {
  DemoState& d = demoState;
  selectObject(4);
  stepAbove(d.phase, 1, 13, 1);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.countB, 2, 255, 0);
  stepAbove(d.countC, 1, 12, 0);
  stepAbove(d.countD, 1, 15, 3);
  stepAbove(d.p4FrameA, 1, ANIM_PART4A.frames - 1, 0);
  d.animFrame = (d.animFrame + 5) % ANIM_PART4_BODY.frames;
  stepAbove(d.p4FrameB, 1, ANIM_PART4B.frames - 1, 0);
  stepAbove(d.p4FrameC, 1, ANIM_PART4C.frames - 1, 0);
  // The body goes first because its 331 vertices, 1..331, include those of the three smaller
  // tables (59..93, 285..304, 305..324), which must overwrite it.
  vertexFrame(*currentObject, ANIM_PART4_BODY, d.animFrame, 1);
  vertexFrame(*currentObject, ANIM_PART4A, d.p4FrameA, 59);
  vertexFrame(*currentObject, ANIM_PART4B, d.p4FrameB, 285);
  vertexFrame(*currentObject, ANIM_PART4C, d.p4FrameC, 305);
}

void stepPart5() {
  DemoState& d = demoState;
  setSpin(2, 20, 0, 0);
  setSpin(0, 17, 1, 32);
  stepAbove(d.phase, 1, 22, 20);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  if (d.countB < 800) d.countB += 12;
  // The falling drops of slot 3 climb a little every frame and fall back every 53rd.
  d.dropCount += 1;
  // Fifty-two rises of 20 make 1,040, which the 53rd step takes back, so the vertices do not drift
  // over many rounds.
  if (d.dropCount == 53) {
    d.dropCount = 0;
    raiseVertices(sceneObjects[3], -1040);
  } else {
    raiseVertices(sceneObjects[3], 20);
  }
  stepAbove(d.animFrame, 1, ANIM_PART5.frames - 1, 0);
  vertexFrame(sceneObjects[1], ANIM_PART5, d.animFrame, 1);
}

void stepPart6() {
  DemoState& d = demoState;
  stepAbove(d.phase, 1, 23, 20);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.countB, 2, 255, 0);
  stepAbove(d.countA, 1, 405, 0);
}

void stepPart7() {
  DemoState& d = demoState;
  stepAbove(d.phase, 1, 25, 22);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  d.countB += 2;
  // Before the first cue the counter starts over at 0; after it, it holds at 255.
  if (d.countB > 255) d.countB = d.cue > 0 ? 255 : 0;
  d.animFrame = (d.animFrame + 3) % ANIM_PART7.frames;
  stepAbove(d.countA, 3, 1728, 1728);
  vertexFrame(*currentObject, ANIM_PART7, d.animFrame, 43);
  // The same 114-vertex table drives a second range, 159..272, 19 frames ahead of the first,
  // 43..156.
  vertexFrame(*currentObject, ANIM_PART7, (d.animFrame + 19) % ANIM_PART7.frames, 159);
}

void stepPart8() {
  DemoState& d = demoState;
  stepAbove(d.phase, 1, 23, 20);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  stepAbove(d.animFrame, 5, ANIM_PART8.frames - 1, 0);
  vertexFrame(*currentObject, ANIM_PART8, d.animFrame, 1);
}

void stepPart9() {
  DemoState& d = demoState;
  stepAbove(d.phase, 1, 20, 17);
  d.tick = static_cast<uint16_t>(d.tick + 1);
  if (d.countB <= 509) d.countB += 2;
  d.animFrame += 3;
}

void stepPart10() {
  DemoState& d = demoState;
  d.tick = static_cast<uint16_t>(d.tick + 1);
  // The phase window narrows towards the end of the part.
  int hi = 23, lo = 19;
  if (d.countA > 290) {
    // At countA 340, w is 65 >> 2 = 16 and the phase cycles in 12..16. The window stays five wide,
    // starts to slide at 310 and rests at 6..10 from 366 on.
    int w = (405 - d.countA) >> 2;
    if (w <= 9) {
      hi = 10;
      lo = 6;
    } else if (w <= 23) {
      hi = w;
      lo = w - 4;
    }
  }
  stepAbove(d.phase, 1, hi, lo);
  d.animFrame += 3;
  stepAbove(d.countA, 1, 405, 405);
}

void (*const partSteps[PART_COUNT])() = {
    stepPart0, stepPart1, stepPart2, stepPart3, stepPart4,  stepPart5,
    stepPart6, stepPart7, stepPart8, stepPart9, stepPart10,
};

void (*const frameFunctions[PART_COUNT])(Page*) = {
    drawOpeningPart, framePart1, framePart2, framePart3, framePart4,  framePart5,
    framePart6,      framePart7, framePart8, framePart9, framePart10,
};

// transform 0 := (a, b, c): its accumulators, transform 1's yaw, and its matrix at once.
void snapTransform0(int a, int b, int c) {
  transformSet.yaw[0] = a;
  transformSet.pitch[0] = b;
  transformSet.roll[0] = c;
  transformSet.yaw[1] = c;
  matFromEuler(transformSet.matrix[0], a, b, c);
}

void bumpTransform0() {
  // All three angles move in proportion to the roll spin: 16 adds 128 to pitch, 512 to roll and 32
  // to yaw, and 0 changes nothing.
  int32_t s = transformSet.rollSpin[0];
  transformSet.pitch[0] += 8 * s;
  transformSet.roll[0] += 32 * s;
  transformSet.yaw[0] += 2 * s;
}

void runAction(const Cue& cue) {
  uint8_t a = cue.actions;
  // Snap comes before bump, so a cue with both bumps the snapped angles.
  if (a & CUE_SNAP) snapTransform0(cue.snapYaw, cue.snapPitch, cue.snapRoll);
  if (a & CUE_BUMP) bumpTransform0();
  // Uses the threshold, not the position of the frame that noticed it, so the path's timing does
  // not depend on the frame rate.
  if (a & CUE_ORIGIN) pathOrigin = cue.threshold;
  if (a & CUE_FIRST_KEY) pathFirstKey = cue.firstKey;
  if (a & CUE_KEY_STEP) pathKeyStep = cue.keyStep;
  if (a & CUE_PATH) cameraPath = &cameraPaths[cue.path];
  if (a & CUE_RESET_B) demoState.countB = 0;
}

void runCues(int part, uint32_t t) {
  const PartScript& script = partScripts[part];
  DemoState& d = demoState;
  int c0 = d.cue;
  if (t > script.end) {
    if (part == 10) {
      d.finished = 1;
    } else {
      // The old part's cues are still handled below; the new part's set-up then returns the cue to
      // 0.
      d.part = part + 1;
      if (script.setsOrigin) pathOrigin = script.end;
    }
  }
  if (script.cueCount == 0) return;
  if (t <= script.cues[0].threshold) {
    if (part == 6) cameraPath = &cameraPaths[PART6_WAITING_PATH];
    return;
  }
  for (int k = 1; k <= script.cueCount && t > script.cues[k - 1].threshold; ++k) {
    d.cue = k;
    // c0 is the cue the step began with, so later steps, which begin at k or beyond, do not repeat
    // the action.
    if (c0 == k - 1) runAction(script.cues[k - 1]);
  }
}

}  // namespace

void drawCurrentPart(Page* frame) {
  int part = demoState.part;
  if (part >= 0 && part < PART_COUNT) frameFunctions[part](frame);
}

void runTimeline(uint32_t position) {
  lastPosition = position;
  int part = demoState.part;
  lastPart = part;
  if (part < 0 || part >= PART_COUNT) return;
  if (part > 0) animateTransforms(position >> 9);
  // Counters step before the cues, so a cue that resets countB leaves exactly 0 for the next frame
  // drawn.
  partSteps[part]();
  runCues(part, position);
}

uint32_t timelinePosition() { return lastPosition; }
int timelinePart() { return lastPart; }

void resetTimeline() {
  lastPosition = 0;
  lastPart = 0;
}
