#include "platform/frontend/program.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/frontend/capture.h"
#include "platform/frontend/outputfile.h"
#include "platform/frontend/picturepng.h"
#include "platform/frontend/process.h"
#include "platform/headless/headlessboard.h"
#include "platform/host/hostboard.h"
#include "runtime/entry.h"

namespace {

int fail(const std::string& error) {
  std::fprintf(stderr, "%s\n", oneLine(error).c_str());
  return 1;
}

}  // namespace

int runProgram(const Options& options) {
  std::string error;
  Capture capture;
  if (options.headless) {
    stopOnSignals();
    if (!capture.open(options, error)) return fail(error);
    HeadlessBoard headless(headlessSettings(options), &capture);
    setBoard(&headless);
    runShow();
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
    runShow();
    setBoard(nullptr);
  }
  if (!capture.finish(error)) return fail(error);
  return 0;
}

int afterglowMain(int argc, const char* const argv[]) {
  makeStandardDescriptorsSafe();
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a write error, reported as such
  beforeExitTeardown(removeUnfinishedOutputs);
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
  const std::string shared = Capture::sharedOutput(options);
  if (!shared.empty()) {
    std::fprintf(stderr, "%s\n", oneLine(shared).c_str());
    return 2;
  }
  return runProgram(options);
}
