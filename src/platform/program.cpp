/*
 * Parses the command line, runs the show on a headless or host board and returns 0 for success, 1
 * for a failed open or capture, 2 for bad options.
 */
#include "platform/program.h"

#include <cstdio>
#include <string>

#include "platform/capture.h"
#include "platform/headless/headlessboard.h"
#include "platform/host/hostboard.h"
#include "runtime/entry.h"

int runProgram(const Options& options) {
  std::string error;
  Capture capture;
  Options o = options;
  if (!capture.open(o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Set before either board is built, since both take their options from o.
  o.wav = capture.soundPath();
  if (o.headless) {
    HeadlessBoard headless(o, &capture);
    setBoard(&headless);
    runShow();
    headless.finish();
    // Read while the board still exists: it goes out of scope at the end of this block, before
    // capture.finish.
    capture.setSoundDelay(headless.soundOpenedAt());
    setBoard(nullptr);
  } else {
    HostBoard host(o, &capture);
    if (!host.open(error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    setBoard(&host);
    runShow();
    setBoard(nullptr);
  }
  if (!capture.finish(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int afterglowMain(int argc, const char* const argv[]) {
  Options options;
  std::string message;
  switch (parseOptions(argc, argv, options, message)) {
    case PARSE_DONE:
      std::fputs(message.c_str(), stdout);
      return 0;
    case PARSE_ERROR:
      std::fprintf(stderr, "%s\n", message.c_str());
      return 2;
    case PARSE_RUN:
      break;
  }
  return runProgram(options);
}
