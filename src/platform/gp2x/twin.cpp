// The console's headless twin: the console build (toolchain, system-call layer, show) with the
// headless board, so that the console's code can play the whole show under emulation and its
// trace can be compared with the PC's. It writes the trace and the sound; no pictures or video.
#include <cstdio>
#include <string>

#include "main/entry.h"
#include "platform/frontend/options.h"
#include "platform/frontend/tracefile.h"
#include "platform/gp2x/heap.h"
#include "platform/headless/headlessboard.h"
#include "platform/sound/virtualsound.h"
#include "platform/stdiosink.h"

// The headless board's two windows (22.5 MiB) and the decoder's working memory (150 KiB).
CONSOLE_HEAP_ARENA(32 << 20);

namespace {

// Each displayed frame's line into the trace file.
struct TraceSink : FrameSink {
  TraceFile file;
  void frameShown(long frame, const uint16_t* page) override { file.addShown(frame, page); }
};

}  // namespace

int main(int argc, char* argv[]) {
  Options options;
  options.headless = true;  // always: so --hold and --wav need no --headless here
  std::string message;
  switch (parseOptions(argc, argv, options, message, PROGRAM_TWIN)) {
    case PARSE_DONE: std::fputs(message.c_str(), stdout); return 0;
    case PARSE_ERROR: std::fprintf(stderr, "%s\n", message.c_str()); return 2;
    case PARSE_RUN: break;
  }
  TraceSink trace;
  if (!options.trace.empty() && !trace.file.open(options.trace.c_str())) {
    std::fprintf(stderr, "afterglow: cannot write the trace file '%s'\n", options.trace.c_str());
    return 1;
  }
  StdioSink wav;
  if (!options.wav.empty() && (!wav.open(options.wav.c_str()) || !recordVirtualSound(&wav))) {
    std::fprintf(stderr, "afterglow: cannot write the WAV file '%s'\n", options.wav.c_str());
    return 1;
  }
  {
    HeadlessBoard headless(headlessSettings(options), &trace);
    setBoard(&headless);
    headless.beginRun(options.start);
    runShow();
    headless.finish();
    setBoard(nullptr);
  }
  if (!wav.close()) {
    std::fputs("afterglow: cannot write the WAV file\n", stderr);
    return 1;
  }
  if (!trace.file.close()) {
    std::fputs("afterglow: cannot write the trace file\n", stderr);
    return 1;
  }
  return 0;
}
