// Rules of the sources that no compiler checks: layers include only themselves and the layers
// below, the show has no floating point, and only the host board sees SDL.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = fs::path(__FILE__).parent_path().parent_path() / "src";

// The show's layers, bottom first: a file may include its own layer and the layers below.
const std::map<std::string, int> LAYER = {
    {"runtime", 0}, {"fx2d", 0}, {"engine3d", 1}, {"raster", 1}, {"audio", 2}, {"script", 3},
};
// The show's entry and start-up sequence run every layer: they sit above them all.
constexpr int ENTRY_LAYER = 4;
// What the show sees of the boards (platform/, which stands beside the layers and sees them all).
const std::vector<std::string> BOARD_INTERFACE = {"platform/board.h", "platform/oss.h"};

struct Source {
  std::string name;  // relative to src/: "raster/aaline.cpp"
  std::string text;
};

std::vector<Source> showSources() {
  std::vector<Source> out;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".def")) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    out.push_back({fs::relative(entry.path(), SOURCE_DIR).generic_string(), text.str()});
  }
  return out;
}

std::string folderOf(const std::string& name) { return name.substr(0, name.find('/')); }

int layerOf(const std::string& name) {
  if (name.rfind("runtime/entry.", 0) == 0 || name.rfind("runtime/startup.", 0) == 0) return ENTRY_LAYER;
  const auto it = LAYER.find(folderOf(name));
  return it == LAYER.end() ? -1 : it->second;
}

// The quoted includes of a file: #include "x/y.h".
std::vector<std::string> includesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("#include \"");
    if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
    const size_t start = at + 10, end = line.find('"', start);
    out.push_back(line.substr(start, end - start));
  }
  return out;
}

// A layer-breaking include, or "" when the include is allowed.
std::string breach(const std::string& file, const std::string& included) {
  const int from = layerOf(file);
  if (from < 0) return "";  // platform/: the boards and the PC front end may use any layer
  if (folderOf(included) == "platform") {
    for (const std::string& allowed : BOARD_INTERFACE)
      if (included == allowed) return "";
    return "the show sees only the board interface of platform/";
  }
  const int to = layerOf(included);
  if (to < 0) return "";  // not a header of the show (generated, or not under src/)
  if (to > from) return "includes a higher layer";
  return "";
}

TEST(SourceRules, EveryFileIncludesOnlyItsOwnLayerAndTheLayersBelow) {
  const std::vector<Source> sources = showSources();
  ASSERT_GT(sources.size(), 50u) << "no sources under " << SOURCE_DIR;
  for (const Source& s : sources)
    for (const std::string& inc : includesOf(s.text)) {
      const std::string why = breach(s.name, inc);
      EXPECT_EQ(why, "") << s.name << " includes " << inc;
    }
}

TEST(SourceRules, TheCheckSeesAnUpwardInclude) {
  struct Case {
    const char* file;
    const char* included;
    bool allowed;
  };
  const Case cases[] = {
      {"engine3d/transforms.cpp", "script/demostate.h", false}, {"audio/music.cpp", "script/loading.h", false},
      {"fx2d/assets.cpp", "engine3d/transforms.h", false},      {"raster/fixedops.h", "engine3d/tables.h", true},
      {"script/part02.cpp", "engine3d/wireframe.h", true},      {"audio/music.cpp", "platform/board.h", true},
      {"runtime/hardware.h", "platform/host/hostboard.h", false}, {"runtime/startup.cpp", "script/setup.h", true},
      {"platform/program.cpp", "script/timeline.h", true},
  };
  for (const Case& c : cases) EXPECT_EQ(breach(c.file, c.included).empty(), c.allowed) << c.file << " -> " << c.included;
}

// The text of a source without its comments, string and character literals.
std::string codeOf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      i = text.find('\n', i);
      if (i == std::string::npos) break;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (text[i] == '"' || (text[i] == '\'' && !(i > 0 && std::isdigit(uint8_t(text[i - 1]))))) {
      const char quote = text[i];
      for (++i; i < text.size() && text[i] != quote; ++i)
        if (text[i] == '\\') ++i;
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

// The first floating-point word or literal of the code ("double", "0.5", "1e3"), or "".
std::string floatingPoint(const std::string& code) {
  for (size_t i = 0; i < code.size();) {
    const auto isWord = [&](size_t k) { return k < code.size() && (std::isalnum(uint8_t(code[k])) || code[k] == '_'); };
    if (!isWord(i)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (isWord(end) || (end < code.size() && code[end] == '\'')) ++end;
    std::string word = code.substr(i, end - i);
    if (word == "float" || word == "double") return word;
    if (std::isdigit(uint8_t(word[0]))) {
      const bool hex = word.size() > 1 && (word[1] == 'x' || word[1] == 'X');
      if (end < code.size() && code[end] == '.') return word + ".";
      if (!hex && (word.find('e') != std::string::npos || word.find('E') != std::string::npos)) return word;
    }
    i = end;
  }
  return "";
}

TEST(SourceRules, TheShowHasNoFloatingPoint) {
  for (const Source& s : showSources()) {
    const std::string code = codeOf(s.text);
    EXPECT_EQ(floatingPoint(code), "") << s.name;
    for (const char* header : {"<cmath>", "<math.h>", "<cfloat>"}) EXPECT_EQ(code.find(header), std::string::npos) << s.name;
  }
}

TEST(SourceRules, TheFloatingPointScanSeesLiteralsAndTypes) {
  const std::pair<const char*, const char*> cases[] = {
      {"int x = 3;", ""},           {"double d;", "double"},         {"auto f = 0.5;", "0."},
      {"x = 1e3;", "1e3"},          {"x = 0xE3;", ""},               {"// a double in a comment", ""},
      {"s = \"1.5\";", ""},         {"x = 1'000;", ""},              {"float y = 2;", "float"},
      {"v = a.b;", ""},
  };
  for (const auto& [code, found] : cases) EXPECT_EQ(floatingPoint(codeOf(code)), found) << code;
}

// The compile commands of this build: each source file with the command that compiles it.
std::vector<std::pair<std::string, std::string>> compileCommands() {
  std::ifstream in(AFTERGLOW_COMPILE_COMMANDS);
  std::stringstream text;
  text << in.rdbuf();
  const std::string json = text.str();
  const auto field = [&](const char* key, size_t from, size_t& at) {
    at = json.find(std::string("\"") + key + "\": \"", from);
    if (at == std::string::npos) return std::string();
    const size_t start = at + std::strlen(key) + 5;
    size_t end = start;
    while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
    return json.substr(start, end - start);
  };
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t at = 0;;) {
    const std::string command = field("command", at, at);
    if (at == std::string::npos) break;
    const std::string file = field("file", at, at);
    if (at == std::string::npos) break;
    out.emplace_back(file, command);
  }
  return out;
}

TEST(SourceRules, OnlyTheHostBoardSeesSdl) {
  const auto commands = compileCommands();
  ASSERT_GT(commands.size(), 50u) << "no compile commands in " << AFTERGLOW_COMPILE_COMMANDS;
  int host = 0;
  for (const auto& [file, command] : commands) {
    std::istringstream words(command);
    bool sdl = false;
    for (std::string w; words >> w;) {
      if (w == "-isystem" || w == "-I") words >> w;
      else if (w.rfind("-I", 0) == 0) w = w.substr(2);
      else continue;
      sdl = sdl || fs::path(w).filename() == "SDL2";
    }
    const bool isHost = file.find("/src/platform/host/") != std::string::npos;
    host += isHost;
    EXPECT_TRUE(!sdl || isHost) << file << " is compiled with SDL on its include path";
  }
  EXPECT_GT(host, 0);
}

}  // namespace
