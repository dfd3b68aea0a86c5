// The command line of the PC program and of the console's headless twin. Platform options only:
// nothing here changes the show. One table (OPTIONS in options.cpp) holds every option; the
// parser and both programs' help come from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/boardsettings.h"
#include "platform/startpoint.h"

struct ScreenshotRequest {
  long frame;  // written after this flip (frame 1 is the first flip)
  std::string path;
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
  StartPoint start;            // --start: the frames before it are played unseen
  bool loop = false;           // --loop: the show again from its start-up each time it ends
  bool softenFlashes = false;  // the window, screenshots and recordings show the softened view
};

// The programs that read this command line.
enum Program : unsigned {
  PROGRAM_PC = 1,    // build/afterglow: window, headless, captures
  PROGRAM_TWIN = 2,  // the console build's afterglow-headless: always headless, trace and sound only
};

// Where an option has an effect.
enum OptionUse {
  ANY_RUN,       // whichever board runs the show
  HEADLESS_RUN,  // only with --headless (the twin always is): its help says "headless:"
  ENDS_PARSING,  // --help, --version: the message goes to stdout and the program ends
};

struct OptionInfo {
  const char* name;   // "--scale"
  const char* value;  // what follows it ("N"), or nullptr for a switch
  unsigned programs;  // Program bits of the programs that take it
  OptionUse use;
  // Stores the value (the empty string for a switch) into the options; returns what is wrong
  // with it as the rest of a message after the option's name (" wants a whole number 1..16,
  // not 'x'"), or "" when it is taken. nullptr for ENDS_PARSING.
  std::string (*apply)(const std::string& value, Options& options);
  const char* help;  // its text in --help, which wraps it (at spaces; "~" is a space kept)
};

// Every option, in the order the help lists them.
std::span<const OptionInfo> optionTable();
// The button names --hold takes, in the help's order.
std::vector<const char*> buttonNames();

enum ParseResult {
  PARSE_RUN,    // options in place: run the show
  PARSE_DONE,   // --help or --version: print the message on stdout, exit 0
  PARSE_ERROR,  // print the message (one line) on stderr, exit 2
};

// The twin starts from Options with headless set, since it always is.
ParseResult parseOptions(int argc, const char* const argv[], Options& options, std::string& message,
                         Program program = PROGRAM_PC);

std::string helpText(Program program = PROGRAM_PC);

// Each board's own settings, from the options.
HeadlessSettings headlessSettings(const Options& options);
HostSettings hostSettings(const Options& options);

// True when the file name ends in the suffix (".png") with a name before it; the options pick
// the capture formats by it.
bool endsWith(const std::string& s, const char* suffix);

// The message as one printable line: control characters of the user's values (a newline in a
// file name) become '?'.
std::string oneLine(std::string message);
