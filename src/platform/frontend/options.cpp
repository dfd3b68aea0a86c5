#include "platform/frontend/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "runtime/hardware.h"
#include "runtime/version.h"

namespace {

struct ButtonName {
  const char* name;
  uint32_t bit;
};

constexpr ButtonName BUTTON_NAMES[] = {
    {"start", BUTTON_START}, {"volup", BUTTON_VOLUP}, {"voldown", BUTTON_VOLDOWN},
    {"a", BUTTON_A},         {"b", BUTTON_B},         {"x", BUTTON_X},
    {"y", BUTTON_Y},         {"l", BUTTON_L},         {"r", BUTTON_R},
    {"select", BUTTON_SELECT}, {"stick", BUTTON_STICK},
};

// A whole decimal number in min..max; nothing else in the text.
bool parseNumber(const std::string& text, long min, long max, long& out) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  errno = 0;
  const long v = std::strtol(text.c_str(), nullptr, 10);
  if (errno != 0 || v < min || v > max) return false;
  out = v;
  return true;
}

constexpr long MAX_FRAME = 100000000;

}  // namespace

bool endsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
}

namespace {

// A file name ending in one of the extensions, with a name before it: "shots/.png" names none.
bool hasExtension(const std::string& path, std::initializer_list<const char*> extensions) {
  for (const char* e : extensions) {
    if (endsWith(path, e) && path[path.size() - std::strlen(e) - 1] != '/') return true;
  }
  return false;
}

// The same file name with no name before its extension, for the message.
bool onlyExtension(const std::string& path, std::initializer_list<const char*> extensions) {
  for (const char* e : extensions) {
    if (path == e || (endsWith(path, e) && path[path.size() - std::strlen(e) - 1] == '/')) return true;
  }
  return false;
}

constexpr std::initializer_list<const char*> RECORD_FORMATS = {".y4m", ".mp4", ".mkv", ".webm"};

}  // namespace

std::string helpText() {
  return
      "Usage: afterglow [options]\n"
      "Plays the Afterglow demo in a window (scale 3), with sound. Options change only the\n"
      "surroundings of the show, never the show itself.\n"
      "\n"
      "  --fullscreen                 start fullscreen (F11 or Alt+Enter toggles)\n"
      "  --scale N                    window scale, integer 1..16, default 3\n"
      "  --no-sound                   no audio device; the music clock follows the system timer\n"
      "  --sync-report                window: at the end, print how far the pictures came\n"
      "                               before their sound (median and worst, in ms)\n"
      "  --headless                   no window, no audio device; deterministic lock-step clock\n"
      "                               (one displayed frame per 1/60 s of virtual time)\n"
      "  --frames N                   stop after N displayed frames (ends as START would)\n"
      "  --hold BUTTON:FROM-TO        headless: hold a button while frames FROM..TO have been\n"
      "                               shown (repeatable); BUTTON is start, volup, voldown, a, b,\n"
      "                               x, y, l, r, select or stick\n"
      "  --screenshot FRAME:FILE.png  write the displayed picture after flip FRAME (repeatable)\n"
      "  --trace FILE                 one line per displayed frame: frame position part cue hash\n"
      "                               (hash: FNV-1a 64 of the picture's RGB565 words)\n"
      "  --record FILE                the displayed frames as .y4m, or .mp4/.mkv/.webm through\n"
      "                               ffmpeg (with the sound when --headless)\n"
      "  --record-scale N|1080p       the recording's scale, integer 1..8 with sharp square pixels\n"
      "                               (default 1: 320x240); 1080p: scale 4 (1280x960) centred on\n"
      "                               a 1440x1080 black frame\n"
      "  --wav FILE                   headless: the sound as the device played it\n"
      "                               (16-bit stereo, 44,100 Hz)\n"
      "  --pause FRAME:SYNCS          headless: after FRAME frames, hold the show in the\n"
      "                               vertical-sync wait for SYNCS syncs with the sound paused,\n"
      "                               as Space does in a window (repeatable)\n"
      "  --help                       this text\n"
      "  --version                    the program's version\n"
      "\n"
      "A frame is one page flip; frame 1 is the first flip of the run. On a terminal, a headless\n"
      "run shows its progress on one line of stderr.\n"
      "Keys: Enter or Escape = START (ends the show), + / - or Page Up / Page Down = volume,\n"
      "Space = pause, F11 or Alt+Enter = fullscreen, F12 = screenshot into the current folder.\n"
      "Gamepad: Start = START, shoulder buttons = volume down / up, A/B/X/Y = face buttons.\n";
}

std::string oneLine(std::string message) {
  for (char& c : message) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return message;
}

ParseResult parseOptions(int argc, const char* const argv[], Options& o, std::string& message) {
  auto fail = [&](const std::string& text) {
    message = oneLine("afterglow: " + text + " (see --help)");
    return PARSE_ERROR;
  };
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    const size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    auto takesValue = [&](const char*) {  // the value follows as "=VALUE" or as the next argument
      if (hasValue) return true;
      if (i + 1 >= argc) return false;
      value = argv[++i];
      return true;
    };
    auto noValue = [&]() { return !hasValue; };

    if (arg == "--help" || arg == "-h") {
      message = helpText();
      return PARSE_DONE;
    } else if (arg == "--version") {
      message = std::string("afterglow ") + afterglowVersion + "\n";
      return PARSE_DONE;
    } else if (arg == "--fullscreen") {
      if (!noValue()) return fail("--fullscreen takes no value");
      o.fullscreen = true;
    } else if (arg == "--no-sound") {
      if (!noValue()) return fail("--no-sound takes no value");
      o.noSound = true;
    } else if (arg == "--sync-report") {
      if (!noValue()) return fail("--sync-report takes no value");
      o.syncReport = true;
    } else if (arg == "--headless") {
      if (!noValue()) return fail("--headless takes no value");
      o.headless = true;
    } else if (arg == "--scale") {
      long n;
      if (!takesValue("N")) return fail("--scale needs a number");
      if (!parseNumber(value, 1, 16, n)) return fail("--scale wants a whole number 1..16, not '" + value + "'");
      o.scale = static_cast<int>(n);
    } else if (arg == "--frames") {
      long n;
      if (!takesValue("N")) return fail("--frames needs a number");
      if (!parseNumber(value, 1, MAX_FRAME, n)) return fail("--frames wants a whole number of at least 1, not '" + value + "'");
      o.frames = n;
    } else if (arg == "--hold") {
      if (!takesValue("BUTTON:FROM-TO")) return fail("--hold needs BUTTON:FROM-TO");
      const size_t colon = value.find(':');
      const size_t dash = value.find('-', colon == std::string::npos ? 0 : colon);
      if (colon == std::string::npos || dash == std::string::npos)
        return fail("--hold wants BUTTON:FROM-TO, not '" + value + "'");
      const std::string name = value.substr(0, colon);
      uint32_t bit = 0;
      for (const ButtonName& b : BUTTON_NAMES) {
        if (name == b.name) bit = b.bit;
      }
      if (bit == 0) return fail("--hold: unknown button '" + name + "'");
      long from, to;
      if (!parseNumber(value.substr(colon + 1, dash - colon - 1), 0, MAX_FRAME, from) ||
          !parseNumber(value.substr(dash + 1), 0, MAX_FRAME, to) || to < from)
        return fail("--hold wants frames FROM-TO with FROM <= TO, not '" + value + "'");
      o.holds.push_back({bit, from, to});
    } else if (arg == "--screenshot") {
      if (!takesValue("FRAME:FILE.png")) return fail("--screenshot needs FRAME:FILE.png");
      const size_t colon = value.find(':');
      long frame;
      if (colon == std::string::npos || !parseNumber(value.substr(0, colon), 1, MAX_FRAME, frame))
        return fail("--screenshot wants FRAME:FILE.png with FRAME at least 1, not '" + value + "'");
      const std::string path = value.substr(colon + 1);
      if (onlyExtension(path, {".png"})) return fail("--screenshot needs a file name before .png, not '" + path + "'");
      if (!hasExtension(path, {".png"})) return fail("--screenshot writes PNG files: '" + path + "' does not end in .png");
      o.screenshots.push_back({frame, path});
    } else if (arg == "--trace") {
      if (!takesValue("FILE") || value.empty()) return fail("--trace needs a file name");
      o.trace = value;
    } else if (arg == "--record") {
      if (!takesValue("FILE") || value.empty()) return fail("--record needs a file name");
      if (onlyExtension(value, RECORD_FORMATS)) return fail("--record needs a file name before the extension, not '" + value + "'");
      if (!hasExtension(value, RECORD_FORMATS))
        return fail("--record writes .y4m, .mp4, .mkv or .webm, not '" + value + "'");
      o.record = value;
    } else if (arg == "--record-scale") {
      long n;
      if (!takesValue("N")) return fail("--record-scale needs a number or 1080p");
      if (value == "1080p") {
        o.recordScale = 4;
        o.recordPad1080 = true;
      } else if (parseNumber(value, 1, 8, n)) {
        o.recordScale = static_cast<int>(n);
        o.recordPad1080 = false;
      } else {
        return fail("--record-scale wants a whole number 1..8 or 1080p, not '" + value + "'");
      }
    } else if (arg == "--pause") {
      if (!takesValue("FRAME:SYNCS")) return fail("--pause needs FRAME:SYNCS");
      const size_t colon = value.find(':');
      long frame, syncs;
      if (colon == std::string::npos || !parseNumber(value.substr(0, colon), 0, MAX_FRAME, frame) ||
          !parseNumber(value.substr(colon + 1), 1, MAX_FRAME, syncs))
        return fail("--pause wants FRAME:SYNCS with SYNCS at least 1, not '" + value + "'");
      o.pauses.push_back({frame, syncs});
    } else if (arg == "--wav") {
      if (!takesValue("FILE") || value.empty()) return fail("--wav needs a file name");
      o.wav = value;
    } else if (arg.rfind("-", 0) == 0) {
      return fail("unknown option '" + arg + "'");
    } else {
      return fail("unexpected argument '" + arg + "'");
    }
  }
  if (!o.headless && !o.holds.empty()) return fail("--hold works only with --headless");
  if (o.headless && o.syncReport) return fail("--sync-report measures a window: not with --headless");
  if (!o.headless && !o.wav.empty()) return fail("--wav works only with --headless");
  if (o.record.empty() && (o.recordScale != 1 || o.recordPad1080)) return fail("--record-scale needs --record");
  if (!o.headless && !o.pauses.empty()) return fail("--pause works only with --headless (Space pauses a window)");
  return PARSE_RUN;
}
