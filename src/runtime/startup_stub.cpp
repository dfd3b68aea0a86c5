// Stand-in until the start-up sequence lands: registers the frame and opens the hardware.
#include "runtime/hardware.h"
#include "runtime/startup.h"

void runStartup(Page* frame) {
  setOffscreenFrame(frame);
  openHardware();
}
