// The command line of the PC boards. Platform options only: nothing here changes the show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ButtonHold {
  uint32_t button;  // ButtonState bit
  long from, to;    // held while the number of frames shown so far is in from..to
};

struct ScreenshotRequest {
  long frame;  // written after this flip (frame 1 is the first flip)
  std::string path;
};

// Headless: after this many frames have been shown, the show is held in the vertical-sync wait
// for this many syncs with the sound device paused, as Space pauses it in a window.
struct PauseRequest {
  long afterFrame;
  long syncs;
};

struct Options {
  bool fullscreen = false;
  int scale = 3;
  bool noSound = false;
  bool syncReport = false;  // window: at the end, how far each picture came before its sound
  bool headless = false;
  long frames = 0;  // 0: until the show ends
  std::vector<ButtonHold> holds;
  std::vector<ScreenshotRequest> screenshots;
  std::string trace;
  std::string record;
  int recordScale = 1;         // the recording's picture scale
  bool recordPad1080 = false;  // scale 4 centred on a 1440x1080 black frame
  std::vector<PauseRequest> pauses;
  std::string wav;
};

enum ParseResult {
  PARSE_RUN,    // options in place: run the show
  PARSE_DONE,   // --help or --version: print the message on stdout, exit 0
  PARSE_ERROR,  // print the message (one line) on stderr, exit 2
};

ParseResult parseOptions(int argc, const char* const argv[], Options& options, std::string& message);

std::string helpText();

// True when the file name ends in the suffix (".png") with a name before it; the options pick
// the capture formats by it.
bool endsWith(const std::string& s, const char* suffix);

// The message as one printable line: control characters of the user's values (a newline in a
// file name) become '?'.
std::string oneLine(std::string message);
