// The command line: what it accepts and the one-line errors for what it does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hardware/hardware.h"
#include "platform/frontend/options.h"
#include "platform/frontend/recordformat.h"

namespace {

// Puts the program name in front of the arguments, as main() would receive them. The vector ends
// without a null pointer, so the parser has to stop at the count. The strings are passed as bare
// pointers and must outlive the call.
ParseResult parse(std::initializer_list<const char*> args, Options& o, std::string& message,
                  Program program = PROGRAM_PC) {
  std::vector<const char*> argv = {"afterglow"};
  argv.insert(argv.end(), args);
  return parseOptions(static_cast<int>(argv.size()), argv.data(), o, message, program);
}

TEST(Options, DefaultsAreAWindowAtScale3WithSound) {
  Options o;
  std::string m;
  ASSERT_EQ(parse({}, o, m), PARSE_RUN);
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_FALSE(o.noSound);
  EXPECT_EQ(o.scale, 3);
  // Zero stands for a limit that was not given. It cannot be asked for, since an explicit --frames
  // 0 is an error.
  EXPECT_EQ(o.frames, 0);
}

TEST(Options, EveryOptionInBothSpellings) {
  Options o;
  std::string m;
  // The options depend on each other: --hold and --pause need --headless, and --record-scale needs
  // --record. Dropping one of those makes the whole line an error. The range 0-0 is accepted
  // because a hold may start and end on the same frame, while 5-4 is refused.
  ASSERT_EQ(parse({"--headless",
                   "--frames",
                   "120",
                   "--scale=5",
                   "--fullscreen",
                   "--no-sound",
                   "--hold",
                   "volup:10-20",
                   "--hold=start:0-0",
                   "--screenshot",
                   "60:s.png",
                   "--screenshot=1:a:b.png",
                   "--trace",
                   "t.txt",
                   "--record=r.y4m",
                   "--wav",
                   "w.wav",
                   "--record-scale",
                   "3",
                   "--pause",
                   "0:5",
                   "--pause=40:1"},
                  o, m),
            PARSE_RUN)
      << m;
  EXPECT_TRUE(o.headless && o.fullscreen && o.noSound);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.scale, 5);
  // Repeated options add up in command-line order. The size is asserted first because indexing a
  // shorter vector would be undefined behaviour.
  ASSERT_EQ(o.holds.size(), 2u);
  EXPECT_EQ(o.holds[0].button, BUTTON_VOLUP);
  EXPECT_EQ(o.holds[0].from, 10);
  EXPECT_EQ(o.holds[0].to, 20);
  EXPECT_EQ(o.holds[1].button, BUTTON_START);
  ASSERT_EQ(o.screenshots.size(), 2u);
  EXPECT_EQ(o.screenshots[0].frame, 60);
  EXPECT_EQ(o.screenshots[0].path, "s.png");
  EXPECT_EQ(o.screenshots[1].path, "a:b.png");  // only the first colon separates
  EXPECT_EQ(o.trace, "t.txt");
  EXPECT_EQ(o.record, "r.y4m");
  EXPECT_EQ(o.wav, "w.wav");
  EXPECT_EQ(o.recordScale, 3);
  EXPECT_FALSE(o.recordPad1080);
  ASSERT_EQ(o.pauses.size(), 2u);
  EXPECT_EQ(o.pauses[0].afterFrame, 0);
  EXPECT_EQ(o.pauses[0].syncs, 5);
  EXPECT_EQ(o.pauses[1].afterFrame, 40);
}

TEST(Options, RecordScaleIsAWholeNumberOr1080pAndTheLastOneCounts) {
  // The 1080p row expects a factor of 4 plus padding: 240 lines times 4 is 960, which fits in
  // 1080, while 5 would give 1200. The last row checks that a later plain number clears the
  // padding flag as well as replacing the factor.
  const struct {
    std::vector<const char*> args;
    int scale;
    bool pad;
  } cases[] = {
      {{"--record", "r.mp4"}, 1, false},
      {{"--record", "r.mp4", "--record-scale", "8"}, 8, false},
      {{"--record", "r.mp4", "--record-scale=1080p"}, 4, true},
      {{"--record", "r.mp4", "--record-scale=1080p", "--record-scale", "2"}, 2, false},
  };
  for (const auto& c : cases) {
    // The argument lists differ in length and are held in vectors, which parse() cannot take, so
    // argv is built by hand here.
    std::vector<const char*> argv = {"afterglow"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Options o;
    std::string m;
    ASSERT_EQ(parseOptions(static_cast<int>(argv.size()), argv.data(), o, m), PARSE_RUN) << m;
    EXPECT_EQ(o.recordScale, c.scale) << c.args.back();
    EXPECT_EQ(o.recordPad1080, c.pad) << c.args.back();
  }
}

TEST(Options, StartIsAPartOrAMusicTimeRoundedUpToTheClock) {
  // Positions count 88,200 units a second: 83.5 s is 83.5 * 88200 = 7364700, and 1:23.5 must give
  // the same number. Every spelling of zero, part0 included, becomes SHOW_START rather than a
  // POSITION of 0. The last row, 145.12 s, is 12799584 units exactly and is still accepted, while
  // 2:25.13 below is past the end.
  const struct {
    const char* when;
    StartPoint::Kind kind;
    uint32_t value;
  } cases[] = {
      {"part6", StartPoint::PART, 6},
      {"p10", StartPoint::PART, 10},
      {"part0", StartPoint::SHOW_START, 0},
      {"0", StartPoint::SHOW_START, 0},
      {"0:00.0", StartPoint::SHOW_START, 0},
      {"83.5", StartPoint::POSITION, 7364700},
      {"1:23.5", StartPoint::POSITION, 7364700},
      {"1:23", StartPoint::POSITION, 7320600},
      {"90", StartPoint::POSITION, 7938000},
      {"0.00001", StartPoint::POSITION, 1},  // 0.882 units: the next
      {"2:25.12", StartPoint::POSITION, 12799584},
  };
  for (const auto& c : cases) {
    Options o;
    std::string m;
    ASSERT_EQ(parse({"--start", c.when, "--loop"}, o, m), PARSE_RUN) << c.when << ": " << m;
    EXPECT_EQ(o.start.kind, c.kind) << c.when;
    EXPECT_EQ(o.start.value, c.value) << c.when;
    EXPECT_TRUE(o.loop);
  }
  // Besides unknown words, these cover a part above 10, seconds of 60 or a single digit after a
  // colon, a decimal point without digits on both sides, too many decimals, a second colon and
  // times beyond the show, such as 145.2.
  for (const char* bad : {"part11", "p", "part-1", "pt3", "x", "", "1:60", "1:5", "1:05x", "-3", "1.", ".5", "2:25.13",
                          "145.2", "1:2:3", "3.1234567", "99999999"}) {
    Options o;
    std::string m;
    EXPECT_EQ(parse({"--start", bad}, o, m), PARSE_ERROR) << "'" << bad << "'";
    EXPECT_NE(m.find("--start"), std::string::npos) << m;
  }
}

TEST(Options, EveryButtonNameHoldsItsButton) {
  const struct {
    const char* name;
    uint32_t bit;
  } names[] = {{"start", BUTTON_START},   {"volup", BUTTON_VOLUP}, {"voldown", BUTTON_VOLDOWN},
               {"a", BUTTON_A},           {"b", BUTTON_B},         {"x", BUTTON_X},
               {"y", BUTTON_Y},           {"l", BUTTON_L},         {"r", BUTTON_R},
               {"select", BUTTON_SELECT}, {"stick", BUTTON_STICK}};
  for (const auto& n : names) {
    Options o;
    std::string m;
    // Kept in a named string because parse() receives a pointer into it; the text has to live
    // until the call returns.
    const std::string arg = std::string(n.name) + ":1-2";
    ASSERT_EQ(parse({"--headless", "--hold", arg.c_str()}, o, m), PARSE_RUN) << n.name << ": " << m;
    // at() throws when no hold was stored, so a failure here is reported instead of reading past
    // the end.
    EXPECT_EQ(o.holds.at(0).button, n.bit) << n.name;
  }
}

TEST(Options, BadArgumentsGiveOneLineNamingTheProblem) {
  // Some rows have well-formed values and fail for what is absent beside them: --hold and --pause
  // without --headless, --record-scale without --record, --wav on its own. Others sit just outside
  // a range, such as a recording scale of 9 when 8 is accepted, or overflow an integer. Switches
  // refuse a value even when it is a plausible one, as in --headless=yes.
  const std::vector<std::vector<const char*>> bad = {
      {"--frobnicate"},
      {"-x"},
      {"show.ogg"},
      {"--scale"},
      {"--scale", "0"},
      {"--scale", "17"},
      {"--scale", "2x"},
      {"--scale", "-3"},
      {"--scale="},
      {"--frames", "0"},
      {"--frames", "ten"},
      {"--frames", "99999999999999999999"},
      {"--headless", "--hold", "start"},
      {"--headless", "--hold", "jump:1-2"},
      {"--headless", "--hold", "a:5-4"},
      {"--headless", "--hold", "a:1-"},
      {"--headless", "--hold", "a:-1-2"},
      {"--hold", "a:1-2"},
      {"--screenshot", "0:s.png"},
      {"--screenshot", "s.png"},
      {"--screenshot", "5:s.jpg"},
      {"--screenshot"},
      {"--trace"},
      {"--record", "r.avi"},
      {"--wav", "w.wav"},
      {"--headless=yes"},
      {"--fullscreen=1"},
      {"--record", "r.mp4", "--record-scale", "0"},
      {"--record", "r.mp4", "--record-scale", "9"},
      {"--record", "r.mp4", "--record-scale", "720p"},
      {"--record", "r.mp4", "--record-scale"},
      {"--record-scale", "2"},
      {"--pause", "5:10"},
      {"--headless", "--pause", "5"},
      {"--headless", "--pause", "5:0"},
      {"--headless", "--pause", "x:1"},
  };
  for (const auto& args : bad) {
    std::vector<const char*> argv = {"afterglow"};
    argv.insert(argv.end(), args.begin(), args.end());
    Options o;
    std::string m;
    EXPECT_EQ(parseOptions(static_cast<int>(argv.size()), argv.data(), o, m), PARSE_ERROR) << args[0];
    // No newline is allowed even at the end, so whoever prints the message has to add it.
    EXPECT_EQ(m.find('\n'), std::string::npos) << m;
    // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
    // test.
    EXPECT_EQ(m.rfind("afterglow: ", 0), 0u) << m;
  }
  Options o;
  std::string m;
  parse({"--frobnicate"}, o, m);
  EXPECT_NE(m.find("--frobnicate"), std::string::npos) << m;
  // A name that is only the extension names no file; the message says so, not that the
  // extension is missing.
  // Found by fuzzing: a value with a newline in it still gives one line.
  ASSERT_EQ(parse({"--frobnicate\n\nx"}, o, m), PARSE_ERROR);
  EXPECT_EQ(m.find('\n'), std::string::npos) << m;
  // Each newline becomes one question mark, so the two in the argument give two; they are neither
  // dropped nor merged.
  EXPECT_NE(m.find("--frobnicate??x"), std::string::npos) << m;
  // The part before the first colon is a valid frame, so the path alone is at fault. A folder in
  // front does not help: in shots/.png the last component is still a bare extension.
  const char* const nameless[][2] = {
      {"--screenshot", "3:.png"}, {"--screenshot", "3:shots/.png"}, {"--record", ".mp4"}, {"--record", "v/.y4m"}};
  for (const auto& args : nameless) {
    Options p;
    ASSERT_EQ(parse({args[0], args[1]}, p, m), PARSE_ERROR) << args[1];
    EXPECT_NE(m.find("needs a file name before"), std::string::npos) << m;
  }
}

TEST(Options, HelpExplainsEveryOptionAndVersionNamesTheProgram) {
  Options o;
  std::string m;
  // --help wins over the valid option before it: the result is PARSE_DONE and the text comes back
  // through the message string that otherwise carries errors.
  ASSERT_EQ(parse({"--frames", "5", "--help"}, o, m), PARSE_DONE);
  // The space after the name matters: without it, --record would also be found inside
  // --record-scale and could go missing unnoticed.
  for (const OptionInfo& option : optionTable())
    EXPECT_NE(m.find(std::string("  ") + option.name + " "), std::string::npos) << option.name;
  for (const char* word : {"1080p", "F11", "Escape", "Space", "Home", "headless: hold a button"})
    EXPECT_NE(m.find(word), std::string::npos) << word;
  std::istringstream lines(m);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 90u) << line;
  // Wrapped at spaces, but never inside "44,100 Hz" (written with a '~', which never shows).
  EXPECT_NE(m.find("44,100 Hz"), std::string::npos) << m;
  EXPECT_EQ(m.find('~'), std::string::npos) << m;
  ASSERT_EQ(parse({"--version"}, o, m), PARSE_DONE);
  EXPECT_EQ(m.rfind("afterglow ", 0), 0u);
}

// The recording formats are one table: --record takes each of its extensions, names them all
// when given another, and --help lists each with what it holds.
TEST(Options, RecordTakesTheFormatsOfItsTableAndHelpListsThem) {
  Options h;
  std::string help, wrong;
  ASSERT_EQ(parse({"--help"}, h, help), PARSE_DONE);
  ASSERT_EQ(parse({"--record", "v.avi"}, h, wrong), PARSE_ERROR);
  for (const RecordFormat& f : RECORD_FORMATS) {
    const std::string path = std::string("v") + f.extension;
    Options o;
    std::string m;
    ASSERT_EQ(parse({"--record", path.c_str()}, o, m), PARSE_RUN) << path << ": " << m;
    // Compares addresses, so the lookup must return the table's own entry. The loop has to bind by
    // reference, because a copy of the entry would never match.
    EXPECT_EQ(recordFormat(path), &f) << path;
    EXPECT_NE(wrong.find(f.extension), std::string::npos) << wrong;
    const size_t row = help.find(std::string("\n  ") + f.extension + " ");
    ASSERT_NE(row, std::string::npos) << f.extension << ":\n" << help;
    // The description must be the first thing after the extension's padding. row is at the
    // newline, so row + 3 skips it and the two spaces of indent; for .mp4 the search for a
    // non-space then starts at row + 7.
    EXPECT_EQ(help.find(f.holds, row), help.find_first_not_of(' ', row + 3 + std::string(f.extension).size()))
        << f.extension;
  }
  EXPECT_EQ(recordFormat("v/.mp4"), nullptr) << "an extension alone names no file";
  EXPECT_EQ(recordFormat("v.mp4.txt"), nullptr);
}

// The console's headless twin reads the same table: its own options, always headless.
TEST(Options, TheTwinTakesItsOwnOptionsAndNamesThoseItLacks) {
  Options o;
  // Set before parsing, as the twin has no window mode to choose. In the PC program --hold and
  // --pause are refused without it.
  o.headless = true;
  std::string m;
  ASSERT_EQ(parse({"--hold", "a:1-2", "--wav", "w.wav", "--trace", "t.txt", "--frames", "9", "--pause", "3:4"}, o, m,
                  PROGRAM_TWIN),
            PARSE_RUN)
      << m;
  EXPECT_EQ(o.holds.size(), 1u);
  EXPECT_EQ(o.frames, 9);
  ASSERT_EQ(parse({"--help"}, o, m, PROGRAM_TWIN), PARSE_DONE);
  EXPECT_EQ(m.rfind("Usage: afterglow-headless", 0), 0u) << m;
  EXPECT_EQ(m.find("headless:"), std::string::npos) << "the twin is always headless:\n" << m;
  for (const OptionInfo& option : optionTable()) {
    const bool listed = m.find(std::string("  ") + option.name + " ") != std::string::npos;
    // Checked both ways: an option of the twin must be listed, and one without its bit must not
    // be. programs is a bit mask, so an option can belong to both programs.
    EXPECT_EQ(listed, (option.programs & PROGRAM_TWIN) != 0) << option.name;
  }
  for (const char* pcOnly : {"--fullscreen", "--scale=2", "--no-sound", "--screenshot=1:a.png", "--record=r.mp4"}) {
    Options t;
    t.headless = true;
    ASSERT_EQ(parse({pcOnly}, t, m, PROGRAM_TWIN), PARSE_ERROR) << pcOnly;
    // Cuts the value off: --scale=2 becomes --scale. For --fullscreen, find() returns npos and
    // substr() keeps the whole string.
    const std::string name = std::string(pcOnly).substr(0, std::string(pcOnly).find('='));
    EXPECT_EQ(m, "afterglow-headless: " + name + ": not in the console's headless build (see --help)");
  }
}

// The README is the user's manual: its table of options lists exactly the PC program's.
TEST(Options, TheReadmeTableNamesEveryOptionOfTheProgram) {
  // Two parent_path() calls climb from this source file through tests to the folder above, so the
  // source tree has to be present when the test runs.
  std::ifstream readme(std::filesystem::path(__FILE__).parent_path().parent_path() / "README.md");
  ASSERT_TRUE(readme) << "no README.md";
  std::set<std::string> documented;
  bool inOptions = false;
  for (std::string line; std::getline(readme, line);) {
    // Every second-level heading sets the flag again, so the section ends at the next one. Deeper
    // headings, with a third # where the space would be, leave it as it is.
    if (line.rfind("## ", 0) == 0) inOptions = line == "## Options";
    if (!inOptions || line.rfind("| `", 0) != 0) continue;
    // Keeps the first cell alone, searching from 1 to pass the leading bar. Options mentioned in a
    // description therefore do not count as documented.
    const std::string cell = line.substr(0, line.find('|', 1));
    // A cell may name several options. Each name runs from its backtick to the next space or
    // backtick, so `--scale N` would yield --scale.
    for (size_t at = cell.find("`--"); at != std::string::npos; at = cell.find("`--", at + 1))
      documented.insert(cell.substr(at + 1, cell.find_first_of(" `", at + 1) - at - 1));
  }
  std::set<std::string> taken;
  for (const OptionInfo& option : optionTable()) {
    if (option.programs & PROGRAM_PC) taken.insert(option.name);
  }
  // Equal sets catch both an option the README lacks and one it still lists after the program has
  // dropped it.
  EXPECT_EQ(documented, taken);
}

}  // namespace
