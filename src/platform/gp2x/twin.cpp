// The console's headless twin: the console build (toolchain, system-call layer, show) with the
// headless board, so that the console's code can play the whole show under emulation and its
// trace can be compared with the PC's. It writes the trace and the sound; no pictures or video.
#include <cstdio>
#include <string>

#include "platform/gp2x/heap.h"
#include "platform/headless/headlessboard.h"
#include "platform/headless/virtualsound.h"
#include "platform/stdiosink.h"
#include "platform/frontend/options.h"
#include "platform/frontend/tracefile.h"
#include "runtime/entry.h"

// The headless board's two windows (22.5 MiB) and the decoder's working memory (150 KiB).
CONSOLE_HEAP_ARENA(32 << 20);

namespace {

const char TWIN_HELP[] =
    "Usage: afterglow-headless [options]\n"
    "The console build of Afterglow on the headless board: no window, no sound device, a\n"
    "deterministic lock-step clock (one displayed frame per 1/60 s of virtual time). Made to run\n"
    "under qemu-arm -cpu ti925t; its trace equals the PC's headless trace line for line.\n"
    "\n"
    "  --headless                   accepted; this build is always headless\n"
    "  --frames N                   stop after N displayed frames (ends as START would)\n"
    "  --hold BUTTON:FROM-TO        hold a button while frames FROM..TO have been shown\n"
    "                               (repeatable); BUTTON is start, volup, voldown, a, b, x, y,\n"
    "                               l, r, select or stick\n"
    "  --trace FILE                 one line per displayed frame: frame position part cue hash\n"
    "  --wav FILE                   the sound as the device played it (16-bit stereo, 44,100 Hz)\n"
    "  --start WHEN                 start at a part (part6 or p6) or a music time (83.5 or\n"
    "                               1:23.5), the frames before it played unseen and unheard\n"
    "  --help                       this text\n"
    "  --version                    the program's version\n"
    "\n"
    "Screenshots, recordings and the window are the PC program's (build/afterglow).\n";

// Each displayed frame's line into the trace file.
struct TraceSink : FrameSink {
  TraceFile file;
  void frameShown(long frame, const uint16_t* page) override { file.addShown(frame, page); }
};

// Options the PC program has and this build has not, or an empty string.
const char* missingOption(const Options& o) {
  if (o.fullscreen || o.scale != Options{}.scale || o.noSound) return "--fullscreen, --scale and --no-sound";
  if (!o.screenshots.empty()) return "--screenshot";
  if (!o.record.empty()) return "--record";
  if (o.loop) return "--loop";
  return "";
}

}  // namespace

int main(int argc, char* argv[]) {
  Options options;
  options.headless = true;  // always: so --hold and --wav need no --headless here
  std::string message;
  switch (parseOptions(argc, argv, options, message)) {
    case PARSE_DONE:
      std::fputs(message == helpText() ? TWIN_HELP : message.c_str(), stdout);
      return 0;
    case PARSE_ERROR:
      std::fprintf(stderr, "%s\n", message.c_str());
      return 2;
    case PARSE_RUN:
      break;
  }
  if (*missingOption(options)) {
    std::fprintf(stderr, "afterglow-headless: %s: not in the console's headless build (see --help)\n",
                 missingOption(options));
    return 2;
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
    HeadlessBoard headless(options, &trace);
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
