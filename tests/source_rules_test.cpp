// Rules of the sources that no compiler checks: layers include only themselves and the layers
// below, no file includes itself through others, no two folders include each other, the show has
// no floating point, and only the host board sees SDL. Every failure names
// the file and line. (The console build checks its program's object code for floating point too:
// cmake/nofloat.cmake.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE_DIR = fs::path(__FILE__).parent_path().parent_path() / "src";

// The show's layers, bottom first: each is a folder of src/, and a file may include its own layer
// and the layers below.
const char* const LAYERS[] = {
    "base",      // pages, numbers, fixed point, tables
    "board",     // what the show sees of its board
    "fx2d",      //
    "raster",    //
    "engine3d",  //
    "hardware",  // what reaches the board
    "audio",     //
    "script",    //
    "main",      // the entry and start-up run every layer
};
constexpr int NO_LAYER = -1;  // platform/ and firmware/: beside the layers, they may use any of them

// The layer of a file relative to src/: the index of its top folder in LAYERS, or NO_LAYER.
int layerOf(const std::string& name) {
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return NO_LAYER;
  for (int i = 0; i < int(std::size(LAYERS)); ++i)
    if (name.compare(0, slash, LAYERS[i]) == 0 && std::strlen(LAYERS[i]) == slash) return i;
  return NO_LAYER;
}

struct Include {
  int line;
  std::string written;  // as the file writes it: "../script/timeline.h"
  std::string target;   // the file it names, relative to src/, or "" when it is not under src/
};

struct Source {
  std::string name;  // relative to src/: "raster/aaline.cpp"
  std::string text;
  std::vector<Include> includes;
};

bool isSource(const std::string& name) {
  const std::string ext = fs::path(name).extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".def";
}

// The file an include names, as the compiler finds it: "x.h" beside the including file first,
// then (as <x.h> does) on the include path, whose one folder of ours is src/. Relative to src/,
// or "" for a system or generated header.
std::string resolve(const std::string& from, char form, const std::string& written,
                    const std::function<bool(const std::string&)>& exists) {
  std::vector<fs::path> candidates;
  if (form == '"') candidates.push_back(fs::path(from).parent_path() / written);
  candidates.push_back(fs::path(written));
  for (const fs::path& c : candidates) {
    const std::string name = c.lexically_normal().generic_string();
    if (name.rfind("../", 0) != 0 && exists(name)) return name;
  }
  return "";
}

// The form and name of an #include directive ("  #  include <x/y.h>": '<' and "x/y.h"), or a
// form of 0 when the line is none. (No std::regex: GCC 12 warns inside it under the sanitizers.)
std::pair<char, std::string> directiveOf(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {0, ""};
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {0, ""};
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return {0, ""};
  const char form = line[at];
  const size_t end = line.find(form == '<' ? '>' : '"', at + 1);
  if (end == std::string::npos) return {0, ""};
  return {form, line.substr(at + 1, end - at - 1)};
}

// Every #include of a text, in either form, with its line.
std::vector<Include> includesOf(const std::string& file, const std::string& text,
                                const std::function<bool(const std::string&)>& exists) {
  std::vector<Include> out;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const auto [form, written] = directiveOf(line);
    if (form) out.push_back({number, written, resolve(file, form, written, exists)});
  }
  return out;
}

bool existsUnderSource(const std::string& name) { return fs::is_regular_file(SOURCE_DIR / name); }

std::vector<Source> readSources() {
  std::vector<Source> out;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE_DIR)) {
    const std::string name = fs::relative(entry.path(), SOURCE_DIR).generic_string();
    if (!entry.is_regular_file() || !isSource(name)) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    out.push_back({name, text.str(), includesOf(name, text.str(), existsUnderSource)});
  }
  std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
  return out;
}

const std::vector<Source>& sources() {
  static const std::vector<Source> all = readSources();
  return all;
}

// Why an include breaks the layers, or "" when it is allowed.
std::string breach(const std::string& file, const std::string& included) {
  const int from = layerOf(file);
  if (from == NO_LAYER || included.empty()) return "";
  const int to = layerOf(included);
  if (to == NO_LAYER) return "the show's layers see nothing of platform/ or firmware/";
  if (to > from) return std::string("layer '") + LAYERS[to] + "' above '" + LAYERS[from] + "'";
  return "";
}

std::string where(const Source& s, const Include& inc) {
  return "src/" + s.name + ":" + std::to_string(inc.line) + ": includes " + inc.written;
}

TEST(SourceRules, EveryFileIncludesOnlyItsOwnLayerAndTheLayersBelow) {
  ASSERT_GT(sources().size(), 50u) << "no sources under " << SOURCE_DIR;
  for (const Source& s : sources())
    for (const Include& inc : s.includes) {
      const std::string why = breach(s.name, inc.target);
      EXPECT_EQ(why, "") << where(s, inc) << " (" << why << ")";
    }
}

TEST(SourceRules, TheLayerCheckSeesEveryUpwardInclude) {
  struct Case {
    const char* file;
    const char* included;
    bool allowed;
  };
  const Case cases[] = {
      {"engine3d/transforms.cpp", "script/demostate.h", false},
      {"audio/music.cpp", "script/loading.h", false},
      {"fx2d/assets.cpp", "engine3d/transforms.h", false},
      {"raster/aaline.cpp", "engine3d/pipeline.h", false},  // raster sits below the rest of engine3d
      {"raster/fixedops.h", "base/tables.h", true},         // but above its tables and fixed point
      {"fx2d/drawstate.h", "hardware/hardware.h", false},   // 2D drawing sees pages, not the board
      {"fx2d/drawstate.h", "base/page.h", true},
      {"base/tables.cpp", "fx2d/colour.h", false},
      {"script/part02.cpp", "engine3d/wireframe.h", true},
      {"audio/music.cpp", "board/board.h", true},
      {"base/tables.cpp", "board/board.h", false},  // the board sits above the base
      {"audio/musicblock.cpp", "hardware/registers.h", true},
      {"hardware/hardware.h", "platform/host/hostboard.h", false},
      {"board/board.cpp", "platform/sound/queuedsound.h", false},
      {"script/setup.cpp", "firmware/arena.h", false},
      {"main/startup.cpp", "script/setup.h", true},
      {"platform/frontend/program.cpp", "script/timeline.h", true},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(existsUnderSource(c.file)) << c.file << " is no longer a file: the case tests nothing";
    EXPECT_TRUE(existsUnderSource(c.included)) << c.included << " is no longer a file: the case tests nothing";
    EXPECT_EQ(breach(c.file, c.included).empty(), c.allowed) << c.file << " -> " << c.included;
  }
  EXPECT_EQ(breach("raster/aaline.cpp", "script/demostate.h"), "layer 'script' above 'raster'");
}

TEST(SourceRules, EveryFormOfIncludeResolvesToTheFileItNames) {
  const std::vector<std::string> files = {"raster/aaline.cpp", "script/timeline.h", "firmware/arena.h",
                                          "firmware/heap.cpp"};
  const auto exists = [&](const std::string& n) { return std::find(files.begin(), files.end(), n) != files.end(); };
  const std::pair<const char*, const char*> cases[] = {
      {"#include \"script/timeline.h\"", "script/timeline.h"},
      {"#include <script/timeline.h>", "script/timeline.h"},
      {"#include \"../script/timeline.h\"", "script/timeline.h"},
      {"  #  include\t\"../raster/../script/timeline.h\"  // trailing", "script/timeline.h"},
      {"#include <cstdint>", ""},
      {"#include \"../../outside.h\"", ""},
  };
  for (const auto& [line, target] : cases) {
    const std::vector<Include> found = includesOf("raster/aaline.cpp", line, exists);
    ASSERT_EQ(found.size(), 1u) << line;
    EXPECT_EQ(found[0].target, target) << line;
  }
  // Beside the including file first, as the compiler looks.
  EXPECT_EQ(includesOf("firmware/heap.cpp", "#include \"arena.h\"", exists).at(0).target, "firmware/arena.h");
  EXPECT_EQ(includesOf("raster/aaline.cpp", "x();\n#include <script/timeline.h>", exists).at(0).line, 2);
}

// The cycle of includes through a file, as "a.h:3: includes b.h, b.h:5: includes a.h", or "".
std::string cycleFrom(const std::map<std::string, const Source*>& byName, const std::string& start) {
  std::vector<std::pair<const Source*, size_t>> path;  // each file on the way and the include taken
  std::set<std::string> done;
  std::function<bool(const std::string&)> visit = [&](const std::string& name) {
    const auto it = byName.find(name);
    if (it == byName.end() || done.count(name)) return false;
    for (const auto& [s, k] : path)
      if (s->name == name) return true;
    const Source* s = it->second;
    for (size_t k = 0; k < s->includes.size(); ++k) {
      path.push_back({s, k});
      if (visit(s->includes[k].target)) return true;
      path.pop_back();
    }
    done.insert(name);
    return false;
  };
  if (!visit(start)) return "";
  std::string out;
  const std::string& back = path.back().first->includes[path.back().second].target;
  bool inCycle = false;
  for (const auto& [s, k] : path) {
    inCycle = inCycle || s->name == back;
    if (inCycle) out += (out.empty() ? "" : ", ") + where(*s, s->includes[k]);
  }
  return out;
}

std::string firstCycle(const std::vector<Source>& all) {
  std::map<std::string, const Source*> byName;
  for (const Source& s : all) byName[s.name] = &s;
  for (const Source& s : all) {
    const std::string cycle = cycleFrom(byName, s.name);
    if (!cycle.empty()) return cycle;
  }
  return "";
}

TEST(SourceRules, NoFileIncludesItselfThroughOthers) { EXPECT_EQ(firstCycle(sources()), ""); }

TEST(SourceRules, TheCycleCheckNamesEachStepOfACycle) {
  const auto exists = [](const std::string& n) { return n == "a/x.h" || n == "a/y.h" || n == "b/z.h"; };
  const auto source = [&](const char* name, const char* text) {
    return Source{name, text, includesOf(name, text, exists)};
  };
  EXPECT_EQ(firstCycle({source("a/x.h", "#include \"a/y.h\""), source("a/y.h", "#include <b/z.h>"),
                        source("b/z.h", "// z\n#include \"../a/y.h\"")}),
            "src/a/y.h:1: includes b/z.h, src/b/z.h:2: includes ../a/y.h");
  EXPECT_EQ(
      firstCycle({source("a/x.h", "#include \"a/y.h\""), source("a/y.h", "#include <b/z.h>"), source("b/z.h", "")}),
      "");
}

// Every pair of folders that include each other, layers or not (platform/host and platform/sound
// are folders of their own): the first include each way, or nothing when there is none.
std::vector<std::string> twoWayFolders(const std::vector<Source>& all) {
  std::map<std::pair<std::string, std::string>, std::string> arrows;  // folder -> folder: the first include
  for (const Source& s : all)
    for (const Include& inc : s.includes) {
      const std::string from = fs::path(s.name).parent_path().generic_string();
      const std::string to = fs::path(inc.target).parent_path().generic_string();
      if (!inc.target.empty() && from != to) arrows.emplace(std::make_pair(from, to), where(s, inc));
    }
  std::vector<std::string> out;
  for (const auto& [folders, include] : arrows) {
    const auto back = arrows.find({folders.second, folders.first});
    if (back != arrows.end() && folders.first < folders.second)
      out.push_back(include + "\n" + back->second + "\n(" + folders.first + " and " + folders.second +
                    " include each other)");
  }
  return out;
}

TEST(SourceRules, NoTwoFoldersIncludeEachOther) {
  for (const std::string& pair : twoWayFolders(sources())) ADD_FAILURE() << pair;
}

TEST(SourceRules, TheFolderCheckFindsAPlantedTwoWayPair) {
  const std::vector<std::string> files = {"base/page.h", "script/demostate.h", "platform/host/a.h",
                                          "platform/sound/b.h"};
  const auto exists = [&](const std::string& n) { return std::find(files.begin(), files.end(), n) != files.end(); };
  const auto source = [&](const char* name, const char* text) {
    return Source{name, text, includesOf(name, text, exists)};
  };
  // Layers: base includes script back (which the layer check also reports).
  EXPECT_EQ(twoWayFolders({source("script/demostate.h", "#include \"base/page.h\""),
                           source("base/page.h", "// page\n#include \"../script/demostate.h\"")}),
            std::vector<std::string>{"src/base/page.h:2: includes ../script/demostate.h\n"
                                     "src/script/demostate.h:1: includes base/page.h\n"
                                     "(base and script include each other)"});
  // Two folders of platform/, beside the layers.
  EXPECT_EQ(twoWayFolders({source("platform/host/a.h", "#include \"platform/sound/b.h\""),
                           source("platform/sound/b.h", "#include <platform/host/a.h>")})
                .size(),
            1u);
  // One way only is no pair.
  EXPECT_EQ(twoWayFolders({source("platform/host/a.h", "#include \"platform/sound/b.h\""),
                           source("platform/sound/b.h", "#include \"base/page.h\""), source("base/page.h", "")}),
            std::vector<std::string>{});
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
      const size_t end = text.find("*/", i + 2);
      if (end == std::string::npos) break;
      out.append(std::count(text.begin() + i, text.begin() + end, '\n'), '\n');  // lines stay where they were
      i = end + 1;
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

// The line of a text that a position falls on, from 1.
int lineAt(const std::string& text, size_t at) { return 1 + int(std::count(text.begin(), text.begin() + at, '\n')); }

// The first floating-point word or literal of the code ("double", "0.5", ".5", "1e3") with its
// line, or "" and 0.
std::pair<std::string, int> floatingPoint(const std::string& code) {
  const auto isWord = [&](size_t k) { return k < code.size() && (std::isalnum(uint8_t(code[k])) || code[k] == '_'); };
  for (size_t i = 0; i < code.size();) {
    if (code[i] == '.' && std::isdigit(uint8_t(i + 1 < code.size() ? code[i + 1] : 'x')) && !(i > 0 && isWord(i - 1)))
      return {code.substr(i, 2), lineAt(code, i)};  // ".5"
    if (!isWord(i)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (isWord(end) || (end < code.size() && code[end] == '\'')) ++end;
    std::string word = code.substr(i, end - i);
    if (word == "float" || word == "double") return {word, lineAt(code, i)};
    if (std::isdigit(uint8_t(word[0]))) {
      const bool hex = word.size() > 1 && (word[1] == 'x' || word[1] == 'X');
      if (end < code.size() && code[end] == '.') return {word + ".", lineAt(code, i)};
      if (!hex && (word.find('e') != std::string::npos || word.find('E') != std::string::npos))
        return {word, lineAt(code, i)};
    }
    i = end;
  }
  return {"", 0};
}

TEST(SourceRules, TheShowHasNoFloatingPoint) {
  for (const Source& s : sources()) {
    const std::string code = codeOf(s.text);
    const auto [found, line] = floatingPoint(code);
    EXPECT_EQ(found, "") << "src/" << s.name << ":" << line << ": floating point (" << found << ")";
    for (const char* header : {"<cmath>", "<math.h>", "<cfloat>"}) {
      const size_t at = code.find(header);
      if (at != std::string::npos)
        ADD_FAILURE() << "src/" << s.name << ":" << lineAt(code, at) << ": includes " << header;
    }
  }
}

TEST(SourceRules, TheFloatingPointScanSeesLiteralsAndTypes) {
  const std::pair<const char*, const char*> cases[] = {
      {"int x = 3;", ""},   {"double d;", "double"}, {"auto f = 0.5;", "0."},
      {"x = 1e3;", "1e3"},  {"x = 0xE3;", ""},       {"// a double in a comment", ""},
      {"s = \"1.5\";", ""}, {"x = 1'000;", ""},      {"float y = 2;", "float"},
      {"v = a.b;", ""},     {"v = v * .5;", ".5"},   {"f(a, .25f);", ".2"},
      {"p->x.y2 = 1;", ""}, {"f(...);", ""},         {"/* 0.5 */ x = 1;", ""},
  };
  for (const auto& [code, found] : cases) EXPECT_EQ(floatingPoint(codeOf(code)).first, found) << code;
  EXPECT_EQ(floatingPoint(codeOf("int a;\n/* one\ntwo */\nx = .5;")).second, 4) << "lines survive comments";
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
