// The manual page and the bash completion that an install carries are made from the option
// table: every option of --help is in both, and the completion offers what each option takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/frontend/options.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string SHARE = AFTERGLOW_SHARE_DIR;

// What the completion offers in folder `dir` for a command line whose last word is being typed.
std::string complete(const std::string& dir, const std::string& line) {
  const std::string script = "source '" + SHARE + "/bash-completion/completions/afterglow'; cd '" + dir +
                             "'; COMP_WORDS=(" + line + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); " + "[[ '" + line +
                             "' == *' ' ]] && COMP_WORDS+=('') && COMP_CWORD=$((COMP_CWORD + 1)); " +
                             "_afterglow; printf '%s\\n' \"${COMPREPLY[@]}\"";
  FILE* p = popen(("bash --norc --noprofile -c \"$(cat <<'EOF'\n" + script + "\nEOF\n)\" 2>&1").c_str(), "r");
  std::string out;
  char buffer[256];
  while (p && fgets(buffer, sizeof buffer, p)) out += buffer;
  if (p) pclose(p);
  return out;
}

TEST(Install, TheManualAndTheCompletionNameEveryOptionOfTheHelp) {
  const std::string manual = readFile(SHARE + "/man/man6/afterglow.6");
  const std::string completion = readFile(SHARE + "/bash-completion/completions/afterglow");
  ASSERT_FALSE(manual.empty());
  ASSERT_FALSE(completion.empty());
  for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH KEYS",
                              ".SH EXIT STATUS", ".SH ENVIRONMENT", ".SH WARNING", ".SH SEE ALSO"})
    EXPECT_NE(manual.find(section), std::string::npos) << section;
  const std::string help = helpText(PROGRAM_PC);
  const std::string everyOption = complete(".", "afterglow --");
  for (const OptionInfo& o : optionTable()) {
    if (!(o.programs & PROGRAM_PC)) continue;
    std::string roffName;
    for (const char* c = o.name; *c; ++c) roffName += *c == '-' ? std::string("\\-") : std::string(1, *c);
    EXPECT_NE(help.find(o.name), std::string::npos) << o.name;
    // A switch in bold; an option with a value: its name in bold, the value in italics.
    const std::string entry = o.value ? ".BI \"" + roffName + " \" \"" : ".B " + roffName + "\n";
    EXPECT_NE(manual.find(".TP\n" + entry), std::string::npos) << o.name << " is not in the manual";
    EXPECT_NE(everyOption.find(std::string(o.name) + "\n"), std::string::npos) << o.name << " is not completed";
  }
}

TEST(Install, TheCompletionOffersWhatEachOptionTakes) {
  struct Case {
    const char* line;
    const char* offered;  // among the offers
    const char* notOffered;
  };
  // A folder with a recording, a picture, a text file and a folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "afterglow-completion";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "shots");
  for (const char* f : {"show.mp4", "frame.png", "notes.txt"}) std::ofstream(dir / f) << "x";
  const Case cases[] = {
      {"afterglow --he", "--headless\n", "--scale\n"},
      {"afterglow --start p1", "p10\n", "part2\n"},
      {"afterglow --start part", "part0\n", "p1\n"},
      {"afterglow --hold vol", "volup:\n", "start:\n"},
      {"afterglow --record-scale 10", "1080p\n", "2\n"},
      {"afterglow --record ", "show.mp4\n", "notes.txt\n"},
      {"afterglow --record ", "shots/\n", "frame.png\n"},  // folders for the way there
      {"afterglow --trace ", "notes.txt\n", "--trace\n"},
      {"afterglow --screenshot 300:", "300:frame.png\n", "300:show.mp4\n"},
      {"afterglow --scale ", "", "--scale\n"},
  };
  for (const Case& c : cases) {
    const std::string offers = complete(dir.string(), c.line);
    EXPECT_NE(offers.find(c.offered), std::string::npos) << c.line << " offers:\n" << offers;
    EXPECT_EQ(offers.find(c.notOffered), std::string::npos) << c.line << " offers:\n" << offers;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
