/*
 * Turns a command line into an Options value, or into a message that ends the program, and builds
 * the help text from the same table. parseOptions() looks each argument up in OPTIONS, finds its
 * value and hands it to the row's apply function, which checks it and either stores it or returns
 * the rest of an error message. Rules that involve two options wait until the whole line is read,
 * so the order of options does not matter to them. headlessSettings() and hostSettings() then pick
 * out what each board needs. The tables are constant; the parser's state lives in its locals and
 * the caller's Options.
 */
#include "platform/frontend/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "base/version.h"
#include "hardware/hardware.h"
#include "platform/frontend/recordformat.h"

namespace {

struct ButtonName {
  const char* name;
  uint32_t bit;
};

// The --hold row's help spells these names out by hand, so a new button has to be added there too.
// Names match exactly, in lower case.
constexpr ButtonName BUTTON_NAMES[] = {
    {"start", BUTTON_START},   {"volup", BUTTON_VOLUP}, {"voldown", BUTTON_VOLDOWN},
    {"a", BUTTON_A},           {"b", BUTTON_B},         {"x", BUTTON_X},
    {"y", BUTTON_Y},           {"l", BUTTON_L},         {"r", BUTTON_R},
    {"select", BUTTON_SELECT}, {"stick", BUTTON_STICK},
};

// A whole decimal number in min..max; nothing else in the text.
bool parseNumber(const std::string& text, long min, long max, long& out) {
  // 18 digits fit a 64-bit long; where long is 32 bits, strtol reports the overflow through errno
  // below.
  if (text.empty() || text.size() > 18) return false;
  // strtol alone would take leading blanks and a sign and would stop quietly at trailing text.
  // With digits guaranteed here, "+5", " 5" and "5x" are refused and no end pointer is needed.
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // strtol sets errno on overflow but does not clear it on success, so an older error would
  // otherwise look like one of its own.
  errno = 0;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || v < min || v > max) return false;
  // Written on success alone: a refused text leaves the caller's value as it was.
  out = v;
  return true;
}

// Fits a 32-bit long, and at 60 frames a second is about 19 days. It also bounds the sync count of
// --pause.
constexpr long MAX_FRAME = 100000000;

}  // namespace

bool endsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  // The strict > refuses a name that is nothing but the suffix and guarantees a character before
  // it, which hasExtension() and onlyExtension() index. The comparison minds case: "a.PNG" does
  // not end in ".png".
  return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

namespace {

// A file name ending in one of the extensions, with a name before it: "shots/.png" names none.
bool hasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
  for (const char* e : extensions) {
    // The index is that of the character just before the extension: for "shots/.png" it is 10 - 4
    // - 1 = 5, the slash, so the name is refused.
    if (endsWith(path, e) && path[path.size() - std::strlen(e) - 1] != '/') return true;
  }
  return false;
}

// The same file name with no name before its extension, for the message.
bool onlyExtension(const std::string& path, std::initializer_list<const char*> extensions) {
  for (const char* e : extensions) {
    // The bare extension needs its own comparison, because endsWith() is false when both lengths
    // are equal.
    if (path == e || (endsWith(path, e) && path[path.size() - std::strlen(e) - 1] == '/')) return true;
  }
  return false;
}

// How each option applies its value: "" when taken, else the rest of the message after the
// option's name.

std::string quoted(const std::string& value) { return "'" + value + "'"; }

// A switch: its field set.
template <bool Options::*kField>
std::string applySwitch(const std::string&, Options& o) {
  // The field is a template argument, so each switch gets a plain function whose address fits
  // OptionInfo::apply and can stand in a constexpr table.
  o.*kField = true;
  return "";
}

// A file name, any but the empty one, into its field.
template <std::string Options::*kField>
std::string applyFile(const std::string& v, Options& o) {
  // Reached with "--trace=" or an empty argument. An empty field is also the default, so storing
  // it would look as if the option had not been given.
  if (v.empty()) return " needs a file name";
  o.*kField = v;
  return "";
}

std::string applyScale(const std::string& v, Options& o) {
  long n;
  if (!parseNumber(v, 1, 16, n)) return " wants a whole number 1..16, not " + quoted(v);
  // The range was checked while the number was a long, so narrowing it to int loses nothing.
  o.scale = static_cast<int>(n);
  return "";
}

std::string applyFrames(const std::string& v, Options& o) {
  // Zero is refused because in Options it means "until the show ends". Parsing straight into the
  // field is fine, as parseNumber() leaves it alone on failure.
  if (!parseNumber(v, 1, MAX_FRAME, o.frames)) return " wants a whole number of at least 1, not " + quoted(v);
  return "";
}

std::string applyHold(const std::string& v, Options& o) {
  const size_t colon = v.find(':');
  // The dash is looked for from the colon on. In "a:10-20" the colon is at 1 and the dash at 4,
  // which gives the name "a", FROM "10" and TO "20".
  const size_t dash = v.find('-', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || dash == std::string::npos) return " wants BUTTON:FROM-TO, not " + quoted(v);
  const std::string name = v.substr(0, colon);
  // Zero stands for "no such button", so each row of BUTTON_NAMES needs a bit that is not zero.
  uint32_t bit = 0;
  for (const ButtonName& b : BUTTON_NAMES) {
    if (name == b.name) bit = b.bit;
  }
  if (bit == 0) return ": unknown button " + quoted(name);
  long from = 0, to = 0;
  // A second dash ends up in the TO text and fails there ("a:1-2-3"), and a negative FROM leaves
  // an empty text before the dash. FROM equal to TO is accepted.
  if (!parseNumber(v.substr(colon + 1, dash - colon - 1), 0, MAX_FRAME, from) ||
      !parseNumber(v.substr(dash + 1), 0, MAX_FRAME, to) || to < from)
    return " wants frames FROM-TO with FROM <= TO, not " + quoted(v);
  o.holds.push_back({bit, from, to});
  return "";
}

std::string applyScreenshot(const std::string& v, Options& o) {
  // The first colon splits the value, so the file name may hold more of them: "12:a:b.png" is
  // frame 12 and file "a:b.png".
  const size_t colon = v.find(':');
  long frame;
  if (colon == std::string::npos || !parseNumber(v.substr(0, colon), 1, MAX_FRAME, frame))
    return " wants FRAME:FILE.png with FRAME at least 1, not " + quoted(v);
  const std::string path = v.substr(colon + 1);
  // Tested before hasExtension(), which refuses ".png" as well but would lead to the message that
  // it does not end in .png.
  if (onlyExtension(path, {".png"})) return " needs a file name before .png, not " + quoted(path);
  if (!hasExtension(path, {".png"})) return " writes PNG files: " + quoted(path) + " does not end in .png";
  o.screenshots.push_back({frame, path});
  return "";
}

std::string applyRecord(const std::string& v, Options& o) {
  if (v.empty()) return " needs a file name";
  // Bare extensions are sorted out first: recordFormat() finds no format for them either, and the
  // user would be told the wrong reason.
  for (const RecordFormat& f : RECORD_FORMATS) {
    if (onlyExtension(v, {f.extension})) return " needs a file name before the extension, not " + quoted(v);
  }
  if (!recordFormat(v)) return " writes " + recordFormatNames() + ", not " + quoted(v);
  o.record = v;
  return "";
}

std::string applyRecordScale(const std::string& v, Options& o) {
  long n;
  // Both branches set both fields, so the last --record-scale wins whole: "1080p" followed by "2"
  // leaves scale 2 and no frame. At scale 4 the 320x240 picture is 1280x960, which leaves 80 black
  // pixels at each side and 60 above and below.
  if (v == "1080p") {
    o.recordScale = 4;
    o.recordPad1080 = true;
  } else if (parseNumber(v, 1, 8, n)) {
    o.recordScale = static_cast<int>(n);
    o.recordPad1080 = false;
  } else {
    return " wants a whole number 1..8 or 1080p, not " + quoted(v);
  }
  return "";
}

std::string applyPause(const std::string& v, Options& o) {
  const size_t colon = v.find(':');
  long frame = 0, syncs = 0;
  // FRAME may be 0 here, unlike in --screenshot, whose first frame is 1.
  if (colon == std::string::npos || !parseNumber(v.substr(0, colon), 0, MAX_FRAME, frame) ||
      !parseNumber(v.substr(colon + 1), 1, MAX_FRAME, syncs))
    return " wants FRAME:SYNCS with SYNCS at least 1, not " + quoted(v);
  o.pauses.push_back({frame, syncs});
  return "";
}

std::string applyStart(const std::string& v, Options& o) {
  std::string reason;
  // The reason comes from parseStartPoint(); the ": " joins it to the option's name, which the
  // parser puts in front.
  if (!parseStartPoint(v, o.start, reason)) return ": " + reason;
  return "";
}

// Program values are bits, so BOTH is 3 and a test with & succeeds for either program.
constexpr unsigned BOTH = PROGRAM_PC | PROGRAM_TWIN;

// Every option. To add one: a row here (the help and the parser follow), its field in Options
// and, if a board reads it, in that board's settings; then the README's table.
constexpr OptionInfo OPTIONS[] = {
    {"--fullscreen", nullptr, PROGRAM_PC, ANY_RUN, applySwitch<&Options::fullscreen>,
     "start fullscreen (F11 or Alt+Enter toggles)"},
    {"--scale", "N", PROGRAM_PC, ANY_RUN, applyScale, "window scale, integer 1..16, default 3"},
    {"--no-sound", nullptr, PROGRAM_PC, ANY_RUN, applySwitch<&Options::noSound>,
     "no audio device; the music clock follows the system timer"},
    {"--sync-report", nullptr, PROGRAM_PC, ANY_RUN, applySwitch<&Options::syncReport>,
     "window: at the end, print how far the pictures came before their sound (median and worst, in ms)"},
    {"--headless", nullptr, BOTH, ANY_RUN, applySwitch<&Options::headless>,
     "no window, no audio device; deterministic lock-step clock (one displayed frame per 1/60 s of "
     "virtual time)"},
    {"--frames", "N", BOTH, ANY_RUN, applyFrames, "stop after N displayed frames (ends as START would)"},
    {"--hold", "BUTTON:FROM-TO", BOTH, HEADLESS_RUN, applyHold,
     "hold a button while frames FROM..TO have been shown (repeatable); BUTTON is start, volup, "
     "voldown, a, b, x, y, l, r, select or stick"},
    {"--screenshot", "FRAME:FILE.png", PROGRAM_PC, ANY_RUN, applyScreenshot,
     "write the displayed picture after flip FRAME (repeatable)"},
    {"--trace", "FILE", BOTH, ANY_RUN, applyFile<&Options::trace>,
     "one line per displayed frame: frame position part cue hash (hash: FNV-1a 64 of the picture's "
     "RGB565 words)"},
    {"--record", "FILE", PROGRAM_PC, ANY_RUN, applyRecord,
     "the displayed frames as a video in one of the formats below, by FILE's extension (with the sound "
     "when --headless)"},
    {"--record-scale", "N|1080p", PROGRAM_PC, ANY_RUN, applyRecordScale,
     "the recording's scale, integer 1..8 with sharp square pixels (default 1: 320x240); 1080p: scale 4 "
     "(1280x960) centred on a 1440x1080 black frame; needs --record"},
    {"--wav", "FILE", BOTH, HEADLESS_RUN, applyFile<&Options::wav>,
     "the sound as the device played it (16-bit stereo, 44,100~Hz)"},
    {"--pause", "FRAME:SYNCS", BOTH, HEADLESS_RUN, applyPause,
     "after FRAME frames, hold the show in the vertical-sync wait for SYNCS syncs with the sound paused, "
     "as Space does in a window (repeatable)"},
    {"--start", "WHEN", BOTH, ANY_RUN, applyStart,
     "start showing at a part (part6 or p6) or a music time (83.5 or 1:23.5): after the start-up the "
     "show plays unseen and unheard in lock-step up to that frame, then goes on exactly as a whole run"},
    {"--loop", nullptr, PROGRAM_PC, ANY_RUN, applySwitch<&Options::loop>,
     "play the show again from its start-up each time it ends, until START"},
    {"--soften-flashes", nullptr, PROGRAM_PC, ANY_RUN, applySwitch<&Options::softenFlashes>,
     "the softened view: the window, --screenshot and --record show the pictures with the rapid "
     "flashes softened (no second holds three flashes, in the whole picture or a quarter of it); "
     "the trace's hashes stay those of the show's own frames; F toggles it in the window"},
    {"--help", nullptr, BOTH, ENDS_PARSING, nullptr, "this text"},
    {"--version", nullptr, BOTH, ENDS_PARSING, nullptr, "the program's version"},
};

// What each program's help says around its options.
struct HelpFrame {
  const char* name;  // the program, as its messages begin
  const char* top;
  const char* end;
};

// These texts do not pass through wrapped(): their line breaks are printed as they stand. The
// scale 3 repeats the default of Options::scale.
constexpr HelpFrame PC_HELP = {
    "afterglow",
    "Usage: afterglow [options]\n"
    "Plays the Afterglow demo in a window (scale 3), with sound. Options change only the\n"
    "surroundings of the show, never the show itself.\n"
    "\n"
    "WARNING: the show contains rapidly flashing images that may affect people with\n"
    "photosensitive epilepsy. --soften-flashes (or the key F in the window) softens them.\n",
    "A frame is one page flip; frame 1 is the first flip of the run. With --start, frames keep\n"
    "their numbers in the whole show (--screenshot, --hold, --pause, the trace), and --frames\n"
    "counts the frames shown. Starting elsewhere (and the keys 1-9, 0 and Home) changes the\n"
    "order of what is seen, never the frames themselves. On a terminal, a headless run shows\n"
    "its progress on one line of stderr.\n"
    "Exit status: 0 done; 1 an output failed (none is kept); 2 a bad command line; 3 the run\n"
    "ended before a --screenshot frame, or before its start point with no recording (the other\n"
    "outputs are kept).\n"
    "Keys: Enter or Escape = START (ends the show), + / - or Page Up / Page Down = volume,\n"
    "Space = pause, F11 or Alt+Enter = fullscreen, F12 = screenshot into the current folder,\n"
    "F = the softened view on or off, 1-9 = part 1-9, 0 = part 10, Home = the show's start,\n"
    "Left / Right = 5 s back / on; the pointer over the picture brings up a seek bar (a click\n"
    "or a drag seeks).\n"
    "Gamepad: Start = START, shoulder buttons = volume down / up, A/B/X/Y = face buttons.\n",
};

constexpr HelpFrame TWIN_HELP = {
    "afterglow-headless",
    "Usage: afterglow-headless [options]\n"
    "The console build of Afterglow on the headless board: no window, no sound device, a\n"
    "deterministic lock-step clock (one displayed frame per 1/60 s of virtual time). Made to run\n"
    "under qemu-arm -cpu ti925t; its trace equals the PC's headless trace line for line.\n",
    "With --start, frames keep their numbers in the whole show and --frames counts the frames\n"
    "shown. Screenshots, recordings and the window are the PC program's (build/afterglow).\n",
};

const HelpFrame& helpFrame(Program program) { return program == PROGRAM_TWIN ? TWIN_HELP : PC_HELP; }

// The left part is padded to 30 characters and followed by one space, so the help starts after 31
// and has 59 characters a line.
constexpr size_t HELP_COLUMN = 31;  // where each option's help starts
constexpr size_t HELP_WIDTH = 90;   // no line of it longer

// The text's words (split at single spaces) in lines of at most HELP_WIDTH, each but the first
// indented to HELP_COLUMN; a '~' is a space that never breaks. No streams: the console build
// links no iostreams.
std::string wrapped(const std::string& text) {
  std::string out, line;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    // Done after the split, so "44,100~Hz" is measured and placed as one word and still prints
    // with a space.
    for (char& c : word) c = c == '~' ? ' ' : c;
    // With 50 characters in the line, a word of 8 still fits (31 + 50 + 1 + 8 = 90) and one of 9
    // starts a new line. A first word is taken whatever its length, so no empty line is made.
    if (!line.empty() && HELP_COLUMN + line.size() + 1 + word.size() > HELP_WIDTH) {
      // The indent goes into out and not into line, because the width test adds HELP_COLUMN
      // itself.
      out += line + "\n" + std::string(HELP_COLUMN, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // After the last word this is one past the text's size, which ends the loop; that word is
    // still in line and is added by the return.
    at = end + 1;
  }
  return out + line + "\n";
}

// The recording formats as the help lists them, after the options.
std::string recordFormatHelp() {
  std::string text = "\nRecording formats (--record FILE, by its extension; all but .y4m through ffmpeg):\n";
  for (const RecordFormat& f : RECORD_FORMATS) {
    std::string line = std::string("  ") + f.extension;
    line.resize(HELP_COLUMN - 1, ' ');
    text += line + " " + wrapped(f.holds);
  }
  return text;
}

}  // namespace

const RecordFormat* recordFormat(const std::string& path) {
  // The first matching row wins. The result points into RECORD_FORMATS, so the caller has nothing
  // to free; nullptr means that no format fits.
  for (const RecordFormat& f : RECORD_FORMATS) {
    if (hasExtension(path, {f.extension})) return &f;
  }
  return nullptr;
}

std::string recordFormatNames() {
  std::string names;
  const size_t count = std::size(RECORD_FORMATS);
  // The first name gets no separator, the last " or " and those between ", ": three names read "A,
  // B or C", two "A or B".
  for (size_t i = 0; i < count; ++i)
    names += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + RECORD_FORMATS[i].extension;
  return names;
}

std::span<const OptionInfo> optionTable() { return OPTIONS; }

std::vector<const char*> buttonNames() {
  std::vector<const char*> names;
  for (const ButtonName& b : BUTTON_NAMES) names.push_back(b.name);
  return names;
}

std::string helpText(Program program) {
  std::string text = std::string(helpFrame(program).top) + "\n";
  for (const OptionInfo& option : OPTIONS) {
    if (!(option.programs & program)) continue;
    std::string line = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    // resize() would also cut a longer text, so name and value must fit in 30 characters with the
    // two leading spaces. The longest now, --screenshot with its value, takes 29.
    line.resize(HELP_COLUMN - 1, ' ');
    text += line + " ";
    // The twin is always headless: its help needs no "headless:".
    const bool markHeadless = option.use == HEADLESS_RUN && program != PROGRAM_TWIN;
    text += wrapped(std::string(markHeadless ? "headless: " : "") + option.help);
  }
  // --record belongs to the PC program alone, so the twin's help leaves its formats out.
  if (program == PROGRAM_PC) text += recordFormatHelp();
  return text + "\n" + helpFrame(program).end;
}

std::string oneLine(std::string message) {
  for (char& c : message) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the UTF-8
    // letters of a file name would turn into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return message;
}

// Stops at the first wrong argument, so after PARSE_ERROR the options may be partly filled. On
// PARSE_RUN the message is left untouched.
ParseResult parseOptions(int argc, const char* const argv[], Options& o, std::string& message, Program program) {
  const HelpFrame& frame = helpFrame(program);
  // Puts the program's name in front and the hint behind: "--scale x" gives "afterglow: --scale
  // wants a whole number 1..16, not 'x' (see --help)".
  auto fail = [&](const std::string& text) {
    message = oneLine(std::string(frame.name) + ": " + text + " (see --help)");
    return PARSE_ERROR;
  };
  // The options seen so far, kept for the --headless check after the loop, since --headless may
  // come later on the line than an option that needs it.
  std::vector<const OptionInfo*> given;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    const size_t eq = arg.find('=');
    // Split at the first '=', so "--trace=a=b" names the file "a=b". Arguments without the two
    // dashes are not split.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    if (arg == "-h") arg = "--help";
    const OptionInfo* option = nullptr;
    for (const OptionInfo& row : OPTIONS) {
      if (arg == row.name) option = &row;
    }
    if (!option && arg.rfind("-", 0) == 0) return fail("unknown option '" + arg + "'");
    if (!option) return fail("unexpected argument '" + arg + "'");
    if (!(option->programs & program)) return fail(arg + ": not in the console's headless build");
    // The next argument is taken whatever it looks like, even when it begins with a dash.
    // "--trace=" counts as having a value, so it takes no further argument and applyFile() refuses
    // the empty name.
    if (option->value && !hasValue) {  // the value follows as "=VALUE" or as the next argument
      if (i + 1 >= argc) return fail(arg + " needs a value: " + arg + " " + option->value);
      value = argv[++i];
    } else if (!option->value && hasValue) {
      return fail(arg + " takes no value");
    }
    // Has to come before the call below, as these rows have no apply function. What follows --help
    // is not looked at, while a wrong value before it has already ended the parse.
    if (option->use == ENDS_PARSING) {
      message = arg == "--help" ? helpText(program) : std::string("afterglow ") + afterglowVersion + "\n";
      return PARSE_DONE;
    }
    const std::string wrong = option->apply(value, o);
    if (!wrong.empty()) return fail(arg + wrong);
    given.push_back(option);
  }
  // The twin passes this check because its caller sets headless beforehand; otherwise its own
  // --hold, --wav and --pause would be refused.
  for (const OptionInfo* option : given) {
    if (option->use == HEADLESS_RUN && !o.headless)
      return fail(std::string(option->name) + " works only with --headless");
  }
  if (o.record.empty() && (o.recordScale != 1 || o.recordPad1080)) return fail("--record-scale needs --record");
  if (o.headless && o.syncReport) return fail("--sync-report measures a window: not with --headless");
  return PARSE_RUN;
}

HeadlessSettings headlessSettings(const Options& o) {
  // Designated initializers must follow the order in which the struct declares its fields; the
  // same holds for hostSettings().
  return {.frames = o.frames, .holds = o.holds, .pauses = o.pauses};
}

// The front end that has a PNG writer hands it to writePicture itself.
HostSettings hostSettings(const Options& o) {
  return {.frames = o.frames,
          .fullscreen = o.fullscreen,
          .scale = o.scale,
          .noSound = o.noSound,
          .syncReport = o.syncReport,
          .softenFlashes = o.softenFlashes};
}
