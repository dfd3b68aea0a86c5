#include "main/entry.h"

#include "audio/music.h"
#include "base/pageutil.h"
#include "base/pixelwork.h"
#include "board/board.h"
#include "engine3d/sceneobject.h"
#include "engine3d/transforms.h"
#include "fx2d/assets.h"
#include "fx2d/colour.h"
#include "fx2d/drawstate.h"
#include "fx2d/pagefx.h"
#include "hardware/hardware.h"
#include "main/startup.h"
#include "script/demostate.h"
#include "script/setup.h"
#include "script/timeline.h"

void runFrameLoop(Page* frame) {
  for (;;) {
    skipPixels = !board().frameWanted();
    drawCurrentPart(frame);
    if (volumeBarPending) {
      brightenInPlaceNow(frame);  // the bar is drawn over the finished picture, flash and all
      drawVolumeBar();
      volumeBarPending = 0;
    }
    presentFrame();
    skipPixels = false;
    const ButtonState buttons = readButtons();
    const uint32_t position = musicPosition();
    runTimeline(position);
    waitVblank();
    flipPages();
    if (buttons & BUTTON_VOLDOWN) {
      volumeDown();
    } else if (buttons & BUTTON_VOLUP) {
      volumeUp();
    }
    if (startPressed() || demoState.finished) return;
  }
}

void shutDown(Page* frame) {
  for (int i = 0; i < 2; ++i) {  // both display pages end black
    clearFrame(frame);
    presentFrame();
    waitVblank();
    flipPages();
  }
  stopMusic();
  closeHardware();
}

int runShow() {
  Page frame;  // the off-screen frame, owned here for the whole run
  runStartup(&frame);
  runFrameLoop(&frame);
  shutDown(&frame);
  startLauncher();
  return 0;
}

void resetShowState() {
  resetDemoState();
  resetDrawState();
  resetTimeline();
  transformSet = TransformSet{};
  for (uint8_t& done : partSetUpDone) done = 0;
  // Start-up appends a mesh to slot 7 and leaves these to the parts, which draw into them.
  clearBytes(sceneObjects, sizeof sceneObjects);
  clearBytes(textureCaptions, TEXTURE_TEXELS * 2);
  clearBytes(shadeRamps, sizeof shadeRamps);
}

void startLauncher() {
  static char launcher[] = "/usr/gp2x/gp2xmenu";
  char* launcherArgs[] = {launcher, nullptr};
  board().replaceWithLauncher("/usr/gp2x", launcher, launcherArgs);
}
