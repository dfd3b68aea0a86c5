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

struct Options {
  bool fullscreen = false;
  int scale = 3;
  bool noSound = false;
  bool headless = false;
  long frames = 0;  // 0: until the show ends
  std::vector<ButtonHold> holds;
  std::vector<ScreenshotRequest> screenshots;
  std::string trace;
  std::string record;
  std::string wav;
};

enum ParseResult {
  PARSE_RUN,    // options in place: run the show
  PARSE_DONE,   // --help or --version: print the message on stdout, exit 0
  PARSE_ERROR,  // print the message (one line) on stderr, exit 2
};

ParseResult parseOptions(int argc, const char* const argv[], Options& options, std::string& message);

std::string helpText();

// The message as one printable line: control characters of the user's values (a newline in a
// file name) become '?'.
std::string oneLine(std::string message);
