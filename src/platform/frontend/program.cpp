#include "platform/frontend/program.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "hardware/hardware.h"
#include "main/entry.h"
#include "platform/frontend/capture.h"
#include "platform/frontend/outputfile.h"
#include "platform/frontend/picturepng.h"
#include "platform/frontend/process.h"
#include "platform/headless/headlessboard.h"
#include "platform/host/hostboard.h"
#include "script/demostate.h"

namespace {

// START as the board reads it now: held, or read as held (a frame limit, a signal).
bool startHeld(Board& board) { return (board.registers().read16(REG_GPIO_C) & BUTTON_START) == 0; }

// Runs the show, and again after a jump (the window's keys 1-9, 0 and Home) or, with --loop,
// from its start-up after it has ended by itself. A window shows each start-up's loading screen
// but a jump's; headless shows only the frames from the start point on.
template <class B>
void runShows(B& board, const Options& options) {
  const bool loadingScreen = !options.headless;
  board.beginRun(options.start, loadingScreen);
  for (;;) {
    runShow();
    StartPoint next;
    if (board.takeJump(next)) {
      resetShowState();
      board.beginRun(next, false);
      continue;
    }
    if (!options.loop || !demoState.finished || startHeld(board)) return;
    resetShowState();
    board.beginRun(StartPoint{}, loadingScreen);
  }
}

int fail(const std::string& error) {
  std::fprintf(stderr, "%s\n", oneLine(error).c_str());
  return 1;
}

}  // namespace

int runProgram(const Options& options) {
  std::string error;
  Capture capture;
  stopOnSignals();
  if (options.headless) {
    if (!capture.open(options, error)) return fail(error);
    HeadlessBoard headless(headlessSettings(options), &capture);
    setBoard(&headless);
    runShows(headless, options);
    headless.finish();
    setBoard(nullptr);
  } else {
    HostSettings settings = hostSettings(options);
    settings.writePicture = writePicturePng;
    HostBoard host(settings, &capture);
    if (!host.open(error)) return fail(error);  // no window: no output files either
    if (!capture.open(options, error)) return fail(error);
    beforeExitTeardown(HostBoard::stopRunningAgents);  // runs before the outputs are removed
    setBoard(&host);
    runShows(host, options);
    setBoard(nullptr);
  }
  const int status = capture.finish(error);
  if (!error.empty()) std::fprintf(stderr, "%s\n", oneLine(error).c_str());  // a failure, or a note
  return status;
}

int afterglowMain(int argc, const char* const argv[]) {
  makeStandardDescriptorsSafe();
  noteInheritedDescriptors();
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a write error, reported as such
  beforeExitTeardown(removeUnfinishedOutputs);
  Options options;
  std::string message;
  switch (parseOptions(argc, argv, options, message)) {
    case PARSE_DONE: std::fputs(message.c_str(), stdout); return 0;
    case PARSE_ERROR: std::fprintf(stderr, "%s\n", message.c_str()); return 2;
    case PARSE_RUN: break;
  }
  const std::string shared = Capture::sharedOutput(options);
  if (!shared.empty()) {
    std::fprintf(stderr, "%s\n", oneLine(shared).c_str());
    return 2;
  }
  return runProgram(options);
}
