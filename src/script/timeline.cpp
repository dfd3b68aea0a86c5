/*
 * Draws the current part and then, in a separate call, moves the show on by one step.
 * drawCurrentPart reads the part from demoState; runTimeline animates the transforms, runs the
 * part's step and lets the cues change the part, cue and camera state, which the next frame draws.
 */
#include "script/timeline.h"

#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/drawstate.h"
#include "script/cues.h"
#include "script/demostate.h"
#include "script/parts.h"
#include "script/setup.h"

namespace {

uint32_t lastPosition = 0;
int lastPart = 0;

// transform 0 := (a, b, c): its accumulators, transform 1's yaw, and its matrix at once.
void snapTransform0(int a, int b, int c) {
  transformSet.yaw[0] = a;
  transformSet.pitch[0] = b;
  transformSet.roll[0] = c;
  transformSet.yaw[1] = c;
  // animateTransforms has already run in this step, so the matrix is built here for the next
  // frame.
  matFromEuler(transformSet.matrix[0], a, b, c);
}

void bumpTransform0() {
  int32_t s = transformSet.rollSpin[0];
  transformSet.pitch[0] += 8 * s;
  transformSet.roll[0] += 32 * s;
  transformSet.yaw[0] += 2 * s;
}

void runAction(const Cue& cue) {
  uint8_t a = cue.actions;
  if (a & CUE_SNAP) snapTransform0(cue.snapYaw, cue.snapPitch, cue.snapRoll);
  if (a & CUE_BUMP) bumpTransform0();
  // The cue's own threshold, not the current time, so a flash fades from the same moment however
  // late the step comes.
  if (a & CUE_ORIGIN) pathOrigin = cue.threshold;
  if (a & CUE_FIRST_KEY) pathFirstKey = cue.firstKey;
  if (a & CUE_KEY_STEP) pathKeyStep = cue.keyStep;
  if (a & CUE_PATH) cameraPath = &cameraPaths[cue.path];
  if (a & CUE_RESET_TRAVEL) demoState.travel = 0;
}

void runCues(int part, uint32_t t) {
  const PartScript& script = partRows[part].script;
  DemoState& d = demoState;
  int c0 = d.cue;
  if (t > script.end) {
    if (part == PART_COUNT - 1) {
      d.finished = 1;
    } else {
      // The rest of this call still works on the old part's script; the new part's set-up puts cue
      // back to 0.
      d.part = part + 1;
      if (script.setsOrigin) pathOrigin = script.end;
    }
  }
  if (script.cueCount == 0) return;
  if (t <= script.cues[0].threshold) {
    if (script.waitingPath != NO_PATH) cameraPath = &cameraPaths[script.waitingPath];
    return;
  }
  for (int k = 1; k <= script.cueCount && t > script.cues[k - 1].threshold; ++k) {
    d.cue = k;
    // c0 is the cue before this step, so an entry's actions are not repeated on later steps.
    if (c0 == k - 1) runAction(script.cues[k - 1]);
  }
}

}  // namespace

void drawCurrentPart(Page* frame) {
  const int part = demoState.part;
  if (part < 0 || part >= PART_COUNT) return;
  const PartRow& row = partRows[part];
  setUpPart(part);  // only the first time; part 1's has run at start-up
  setOrbitMode(row.orbitMode);
  // Selected anew each frame because a frame may switch slots, as part 5's does.
  if (row.object != NO_OBJECT) selectObject(row.object);
  setTargetPage(frame);
  row.frame(frame);
}

void runTimeline(uint32_t position) {
  lastPosition = position;
  int part = demoState.part;
  lastPart = part;
  if (part < 0 || part >= PART_COUNT) return;
  if (part > 0) animateTransforms(position >> 9);
  // The step comes before the cues, so a travel reset by a cue is drawn at 0 before it moves on.
  partRows[part].step();
  runCues(part, position);
}

uint32_t timelinePosition() { return lastPosition; }
int timelinePart() { return lastPart; }

void resetTimeline() {
  lastPosition = 0;
  lastPart = 0;
}
