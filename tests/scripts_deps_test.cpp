// The project's shell scripts install what they run: every command a script calls is a shell
// builtin, a function of its own, a path, a command that a minimal Debian root already has, or a
// command of a package that scripts/deps.sh installs for that script (deps.sh's own list, the
// packages the script names to it, and those of the project's scripts it calls). A new command
// without an entry in the table below fails, naming the script and line, so that the table and
// the install lines are kept together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path REPO = fs::path(__FILE__).parent_path().parent_path();

// Commands of a minimal Debian 12 root (mmdebstrap --variant=apt: the Essential packages and apt;
// git comes with the clone), which no script needs to install.
const std::set<std::string> BASE_COMMANDS = {
    "apt-get", "awk",    "basename", "cat",       "chmod",    "chroot",     "cmp",      "comm",     "cp",    "cut",
    "date",    "df",     "diff",     "dirname",   "dpkg",     "dpkg-query", "du",       "env",      "find",  "flock",
    "git",     "grep",   "gzip",     "head",      "hostname", "id",         "install",  "ln",       "ls",    "md5sum",
    "mkdir",   "mkfifo", "mktemp",   "mv",        "nproc",    "od",         "readlink", "realpath", "rm",    "rmdir",
    "sed",     "seq",    "setsid",   "sha256sum", "sleep",    "sort",       "stat",     "tail",     "tar",   "tee",
    "timeout", "touch",  "tr",       "truncate",  "uname",    "uniq",       "unshare",  "wc",       "which", "xargs",
    "yes",     "bash",   "sh",       "sync",      "zcat",     "dpkg-deb",   "perl",
};

// What each further command comes with: the package a script names to deps.sh for it.
const std::map<std::string, std::string> PACKAGE_OF = {
    {"cmake", "cmake"},
    {"ctest", "cmake"},
    {"cpack", "cmake"},
    {"ninja", "ninja-build"},
    {"gcc", "g++"},
    {"g++", "g++"},
    {"c++filt", "g++"},  // binutils, which g++ brings
    {"readelf", "g++"},
    {"clang", "clang"},
    {"clang++", "clang"},
    {"clang-format", "clang-format"},
    {"arm-none-eabi-gcc", "gcc-arm-none-eabi"},
    {"arm-none-eabi-g++", "gcc-arm-none-eabi"},
    {"arm-none-eabi-nm", "binutils-arm-none-eabi"},
    {"arm-none-eabi-objdump", "binutils-arm-none-eabi"},
    {"arm-none-eabi-readelf", "binutils-arm-none-eabi"},
    {"arm-none-eabi-strip", "binutils-arm-none-eabi"},
    {"arm-none-eabi-objcopy", "binutils-arm-none-eabi"},
    {"qemu-arm", "qemu-user"},
    {"qemu-system-arm", "qemu-system-arm"},
    {"mount", "mount"},
    {"umount", "mount"},
    {"xz", "xz-utils"},
    {"unxz", "xz-utils"},
    {"zip", "zip"},
    {"unzip", "unzip"},
    {"brotli", "brotli"},
    {"ffmpeg", "ffmpeg"},
    {"ffprobe", "ffmpeg"},
    {"convert", "imagemagick"},
    {"montage", "imagemagick"},
    {"import", "imagemagick"},
    {"compare", "imagemagick"},
    {"identify", "imagemagick"},
    {"Xvfb", "xvfb"},
    {"xvfb-run", "xvfb"},
    {"xdotool", "xdotool"},
    {"python3", "python3"},
    {"node", "nodejs"},
    {"npm", "npm"},
    {"emcmake", "emscripten"},
    {"emcc", "emscripten"},
    {"chromium", "chromium"},
    {"firefox-esr", "firefox-esr"},
    {"pulseaudio", "pulseaudio"},
    {"pactl", "pulseaudio-utils"},
    {"mmdebstrap", "mmdebstrap"},
    {"sox", "sox"},
    {"file", "file"},
    {"xxd", "xxd"},
    {"ps", "procps"},
    {"pgrep", "procps"},
    {"pkill", "procps"},
    {"lintian", "lintian"},
    {"desktop-file-validate", "desktop-file-utils"},
    {"appstreamcli", "appstream"},
    {"groff", "groff"},
    {"mandoc", "mandoc"},
    {"man", "man-db"},
};

const std::set<std::string> SHELL_WORDS = {
    "if",       "then",    "else",    "elif",      "fi",     "for",      "while", "until",  "do",     "done",
    "case",     "esac",    "in",      "function",  "return", "exit",     "set",   "shift",  "export", "local",
    "readonly", "declare", "unset",   "echo",      "printf", "read",     "cd",    "pwd",    "test",   "[",
    "[[",       "true",    "false",   ":",         ".",      "source",   "eval",  "trap",   "wait",   "kill",
    "type",     "hash",    "getopts", "let",       "break",  "continue", "umask", "ulimit", "jobs",   "disown",
    "shopt",    "builtin", "mapfile", "readarray", "pushd",  "popd",     "alias", "{",      "}",      "select",
};

// The script's text as the shell reads its words: comments and here-documents become blanks, and
// quoted text one word whose blanks and operators are '_' (a quoted line break is '\x01', which
// counts as a line but ends nothing); command substitutions inside quotes stay as they are.
std::string shellWords(const std::string& text) {
  enum Context { TOP, SUBST, QUOTED };
  std::vector<std::pair<Context, int>> stack = {{TOP, 0}};  // each substitution's open parentheses
  std::vector<std::string> hereEnds;
  std::string out;
  const auto quoted = [](char c) {
    if (c == '\n') return '\x01';
    return std::isspace(uint8_t(c)) || std::string(";|&()<>`{}").find(c) != std::string::npos ? '_' : c;
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    const Context context = stack.back().first;
    if (c == '\n' && context != QUOTED) {
      out += '\n';
      ++i;
      for (const std::string& end : hereEnds)  // the documents' lines, up to each one's end word
        while (i < n) {
          const size_t eol = std::min(text.find('\n', i), n);
          std::string line = text.substr(i, eol - i);
          line.erase(0, line.find_first_not_of('\t'));
          i = eol + 1;
          out += '\n';
          if (line == end) break;
        }
      hereEnds.clear();
      continue;
    }
    if (context == QUOTED) {
      if (c == '\\' && i + 1 < n) {
        out += quoted(text[i + 1]);
        i += 2;
      } else if (c == '"') {
        stack.pop_back();
        ++i;
      } else if (text.compare(i, 2, "$(") == 0 && text.compare(i, 3, "$((") != 0) {
        stack.push_back({SUBST, 0});
        out += "$(";
        i += 2;
      } else {
        out += quoted(c);
        ++i;
      }
      continue;
    }
    const bool wordStart = i == 0 || std::isspace(uint8_t(text[i - 1])) || text[i - 1] == ';';
    if (c == '#' && wordStart) {
      while (i < n && text[i] != '\n') ++i;
    } else if (c == '\'') {
      const size_t end = std::min(text.find('\'', i + 1), n - 1);
      for (++i; i < end; ++i) out += quoted(text[i]);
      i = end + 1;
    } else if (c == '"') {
      stack.push_back({QUOTED, 0});
      ++i;
    } else if (c == '\\') {
      out += i + 1 < n && text[i + 1] == '\n' ? " \x01" : "__";  // a line continued
      i += 2;
    } else if (text.compare(i, 3, "$((") == 0) {  // arithmetic: no commands
      const size_t end = std::min(text.find("))", i), n - 2);
      out.append(end + 2 - i, ' ');
      i = end + 2;
    } else if (text.compare(i, 2, "$(") == 0) {
      stack.push_back({SUBST, 0});
      out += "$(";
      i += 2;
    } else if (context == SUBST && c == '(') {
      ++stack.back().second;
      out += c;
      ++i;
    } else if (context == SUBST && c == ')' && stack.back().second-- == 0) {
      stack.pop_back();
      out += ')';
      ++i;
    } else if (text.compare(i, 3, "<<<") == 0) {  // a here-string: a word follows
      out += "<<<";
      i += 3;
    } else if (text.compare(i, 2, "<<") == 0) {
      size_t k = i + 2;
      if (k < n && text[k] == '-') ++k;
      while (k < n && text[k] == ' ') ++k;
      if (k < n && (text[k] == '\'' || text[k] == '"')) ++k;
      const size_t start = k;
      while (k < n && (std::isalnum(uint8_t(text[k])) || text[k] == '_')) ++k;
      hereEnds.push_back(text.substr(start, k - start));
      if (k < n && (text[k] == '\'' || text[k] == '"')) ++k;
      out.append(k - i, ' ');
      i = k;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

struct Command {
  int line;
  std::string name;
};

bool isOperator(const std::string& t) {
  return t == ";" || t == ";;" || t == "|" || t == "||" || t == "&" || t == "&&" || t == "(" || t == ")" || t == "$(" ||
         t == "`" || t == "\n";
}

// The words and operators of shellWords() text, each with its line.
std::vector<std::pair<int, std::string>> tokens(const std::string& words) {
  std::vector<std::pair<int, std::string>> out;
  int line = 1;
  const size_t n = words.size();
  for (size_t i = 0; i < n;) {
    const char c = words[i];
    if (c == '\n') {
      out.push_back({line++, "\n"});
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\x01') {
      line += c == '\x01';
      ++i;
    } else if (words.compare(i, 2, "$(") == 0 || words.compare(i, 2, "&&") == 0 || words.compare(i, 2, "||") == 0 ||
               words.compare(i, 2, ";;") == 0) {
      out.push_back({line, words.substr(i, 2)});
      i += 2;
    } else if (std::string(";|&()`").find(c) != std::string::npos) {
      out.push_back({line, std::string(1, c)});
      ++i;
    } else {
      size_t k = i;
      int braces = 0;
      while (k < n) {
        const char d = words[k];
        if (d == '\x01') ++line;
        if (d == '{' && k > i && words[k - 1] == '$') ++braces;
        if (d == '}' && braces > 0) --braces;
        if (braces == 0 && (std::isspace(uint8_t(d)) || std::string(";|()`").find(d) != std::string::npos)) break;
        if (braces == 0 && d == '&' && !(k > i && (words[k - 1] == '>' || words[k - 1] == '<'))) break;
        if (braces == 0 && words.compare(k, 2, "$(") == 0) break;
        ++k;
      }
      std::string word = words.substr(i, k - i);
      i = k;
      // An array's elements: NAME=( ... ) is one word.
      if (!word.empty() && word.back() == '=' && i < n && words[i] == '(') {
        size_t end = i;
        for (int depth = 0; end + 1 < n; ++end) {
          depth += words[end] == '(' ? 1 : words[end] == ')' ? -1 : 0;
          if (depth == 0) break;
        }
        line += int(std::count(words.begin() + i, words.begin() + end, '\n'));
        word += words.substr(i, end + 1 - i);
        i = end + 1;
      }
      out.push_back({line, word});
    }
  }
  return out;
}

bool isAssignment(const std::string& w) {
  const size_t eq = w.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  for (size_t k = 0; k < eq; ++k)
    if (!(std::isalnum(uint8_t(w[k])) || w[k] == '_' || (w[k] == '+' && k + 1 == eq))) return false;
  return !std::isdigit(uint8_t(w[0]));
}

bool isRedirection(const std::string& w) {
  const size_t k = w.find_first_not_of("0123456789&");
  return k != std::string::npos && (w[k] == '<' || w[k] == '>');
}

std::vector<Command> commandsOf(const std::string& text);

// The commands of the scripts a script hands to a shell in single quotes (sh -c '...',
// /bin/bash -ec '...'), with their lines in the script.
std::vector<Command> innerScriptCommands(const std::string& text) {
  std::vector<Command> out;
  for (size_t at = text.find("sh -"); at != std::string::npos; at = text.find("sh -", at + 1)) {
    if (at > 0 && !(std::isspace(uint8_t(text[at - 1])) || text[at - 1] == '/' || text[at - 1] == 'a')) continue;
    size_t k = at + 4;
    while (k < text.size() && std::isalpha(uint8_t(text[k]))) ++k;
    if (text[k - 1] != 'c' || text.compare(k, 2, " '") != 0) continue;
    const size_t end = text.find('\'', k + 2);
    if (end == std::string::npos) break;
    const int line = 1 + int(std::count(text.begin(), text.begin() + k, '\n'));
    for (Command c : commandsOf(text.substr(k + 2, end - k - 2))) out.push_back({c.line + line - 1, c.name});
  }
  return out;
}

// The commands a script runs, with their lines.
std::vector<Command> commandsOf(const std::string& text) {
  const auto words = tokens(shellWords(text));
  std::vector<Command> out = innerScriptCommands(text);
  bool start = true;     // the next word names a command
  bool pattern = false;  // in a case, before a clause's ')'
  for (size_t k = 0; k < words.size(); ++k) {
    const auto& [line, w] = words[k];
    if (w == ")" && pattern) {
      pattern = false;
      start = true;
      continue;
    }
    if (pattern && w == "esac") {
      pattern = false;
      continue;
    }
    if (pattern) continue;
    if (w == ";;") {
      pattern = true;
      continue;
    }
    if (isOperator(w)) {
      start = w != ")";
      continue;
    }
    if (!start) continue;
    if (isRedirection(w)) {
      if (w.find_last_of("<>") == w.size() - 1) ++k;  // its target is the next word
      continue;
    }
    if (isAssignment(w) || w == "!" || w == "{" || w == "}" || w == "then" || w == "do" || w == "else" || w == "elif" ||
        w == "if" || w == "while" || w == "until" || w == "time" || w == "exec" || w == "sudo" || w == "nohup" ||
        w == "setsid" || w == "env")
      continue;
    start = false;
    if (w == "case") {  // case WORD in: clauses follow
      while (k < words.size() && words[k].second != "in") ++k;
      pattern = true;
      continue;
    }
    if (w == "for" || w == "select" || w == "function") {  // the loop's words or the function's name
      while (k + 1 < words.size() && !isOperator(words[k + 1].second)) ++k;
      continue;
    }
    if (k + 2 < words.size() && words[k + 1].second == "(" && words[k + 2].second == ")") {  // NAME() {
      k += 2;
      start = true;
      continue;
    }
    if (w == "command") {  // command -v NAME asks; command NAME runs it
      if (k + 1 < words.size() && words[k + 1].second.rfind("-", 0) == 0) {
        while (k + 1 < words.size() && !isOperator(words[k + 1].second)) ++k;
      } else {
        start = true;
      }
      continue;
    }
    out.push_back({line, w});
    if (w == "xargs" || w == "timeout") {  // the command they run comes after their options
      while (k + 1 < words.size() && words[k + 1].second.rfind("-", 0) == 0) ++k;
      if (w == "timeout") ++k;  // the duration
      start = true;
    }
  }
  return out;
}

// The packages a script names to deps.sh: the words after each call of it, up to the end of the
// command. A word with an expansion in it ($(...), ${...}) matches any text in its place.
std::vector<std::string> depsArguments(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("deps.sh");
    if (at == std::string::npos || line.find('#') < at) continue;
    std::string word;
    int depth = 0;
    for (size_t i = at + 7; i <= line.size(); ++i) {
      const char c = i < line.size() ? line[i] : ' ';
      if (depth == 0 && (c == ' ' || c == '\t' || std::string(";|&#)<>").find(c) != std::string::npos)) {
        if (!word.empty() && word != "$@") out.push_back(word);
        word.clear();
        if (c != ' ' && c != '\t') break;
        continue;
      }
      if (c == '"' || c == '\'') continue;
      depth += c == '(' ? 1 : c == ')' ? -1 : 0;
      word += c;
    }
  }
  return out;
}

// Whether a package name matches a deps.sh argument, where an expansion stands for any text.
bool matches(const std::string& argument, const std::string& package) {
  const size_t at = argument.find('$');
  if (at == std::string::npos) return argument == package;
  size_t end = argument.find_first_of(")}", at);
  const std::string tail = end == std::string::npos ? "" : argument.substr(end + 1);
  return package.size() >= at + tail.size() && package.compare(0, at, argument, 0, at) == 0 &&
         package.compare(package.size() - tail.size(), tail.size(), tail) == 0;
}

// deps.sh's own list: the words of PACKAGES=( ... ).
std::vector<std::string> baseList(const std::string& depsScript) {
  std::vector<std::string> out;
  const std::string words = shellWords(depsScript);
  const size_t at = words.find("PACKAGES=(");
  if (at == std::string::npos) return out;
  std::istringstream list(words.substr(at + 10, words.find(')', at) - at - 10));
  for (std::string w; list >> w;) out.push_back(w);
  return out;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The project's shell scripts, by their path from the top of the repository.
std::map<std::string, std::string> projectScripts() {
  std::map<std::string, std::string> out;
  for (const char* name : {"run", "test", ".ci/run"}) out[name] = readFile(REPO / name);
  for (const char* dir : {"scripts", "bench/console", "tests/web", "tests/console"}) {
    if (!fs::is_directory(REPO / dir)) continue;
    for (const auto& e : fs::directory_iterator(REPO / dir))
      if (e.path().extension() == ".sh") out[fs::relative(e.path(), REPO).generic_string()] = readFile(e.path());
  }
  return out;
}

// Which project scripts a script calls: ./run and ./test by those names, the others by any path
// that ends in their file name.
std::vector<std::string> scriptsCalled(const std::string& text, const std::map<std::string, std::string>& all) {
  std::vector<std::string> out;
  for (const auto& [path, _] : all) {
    const bool topLevel = path == "run" || path == "test";
    // (Built by append: GCC 12 warns falsely about "./" + path under -O2.)
    std::string form = topLevel ? "./" : "/";
    form.append(topLevel ? path : fs::path(path).filename().string());
    if ((topLevel || path != ".ci/run") && text.find(form) != std::string::npos) out.push_back(path);
  }
  return out;
}

// The functions a script defines: NAME() { ... } and function NAME.
std::set<std::string> functionsOf(const std::string& text) {
  std::set<std::string> functions;
  std::istringstream lines(shellWords(text));
  for (std::string l; std::getline(lines, l);) {
    const size_t paren = l.find("()");
    if (paren == std::string::npos) continue;
    std::string head = l.substr(0, paren);
    head.erase(0, head.find_first_not_of(" \t"));
    if (head.rfind("function ", 0) == 0) head = head.substr(9);
    if (!head.empty() && head.find_first_of(" \t$=") == std::string::npos) functions.insert(head);
  }
  return functions;
}

// What is wrong with a script's commands, one line each ("" when nothing is).
std::string missingInstalls(const std::string& name, const std::string& text,
                            const std::map<std::string, std::string>& all, const std::vector<std::string>& base) {
  std::vector<std::string> installs = base;
  std::set<std::string> seen;
  std::function<void(const std::string&)> gather = [&](const std::string& script) {
    if (!seen.insert(script).second) return;
    const std::string& body = script == name ? text : all.at(script);
    for (const std::string& p : depsArguments(body)) installs.push_back(p);
    for (const std::string& called : scriptsCalled(body, all)) gather(called);
  };
  gather(name);
  std::set<std::string> functions;  // its own and those of the scripts it calls or sources
  for (const std::string& script : seen)
    for (const std::string& f : functionsOf(script == name ? text : all.at(script))) functions.insert(f);
  std::string problems;
  for (const Command& c : commandsOf(text)) {
    const std::string& w = c.name;
    if (SHELL_WORDS.count(w) || functions.count(w) || BASE_COMMANDS.count(w) ||
        w.find_first_of("/$\"'") != std::string::npos)
      continue;
    const std::string where = name + ":" + std::to_string(c.line) + ": runs '" + w + "'";
    const auto package = PACKAGE_OF.find(w);
    if (package == PACKAGE_OF.end()) {
      problems += where + ", which the table of commands and packages does not name\n";
      continue;
    }
    const bool installed = std::any_of(installs.begin(), installs.end(),
                                       [&](const std::string& arg) { return matches(arg, package->second); });
    if (!installed) problems += where + " (package " + package->second + "), which deps.sh does not install for it\n";
  }
  return problems;
}

TEST(Scripts, EveryCommandIsInstalledByTheScriptThatRunsIt) {
  const auto all = projectScripts();
  ASSERT_GT(all.size(), 10u) << "no scripts under " << REPO;
  const std::vector<std::string> base = baseList(all.at("scripts/deps.sh"));
  ASSERT_FALSE(base.empty()) << "no PACKAGES=( ... ) in scripts/deps.sh";
  for (const auto& [name, text] : all) EXPECT_EQ(missingInstalls(name, text, all, base), "") << name;
}

TEST(Scripts, TheCheckSeesCommandsWhereverTheShellRunsThem) {
  const std::map<std::string, std::string> none;
  const std::vector<std::string> base = {"cmake"};
  struct Case {
    const char* text;
    const char* problems;
  };
  const Case cases[] = {
      {"cmake -S . -B build\nctest --test-dir build\n", ""},
      {"mount --bind a b\n", "x.sh:1: runs 'mount' (package mount), which deps.sh does not install for it\n"},
      {"scripts/deps.sh mount\nmount --bind a b\n", ""},
      {"x=$(ffprobe -v error f)\n", "x.sh:1: runs 'ffprobe' (package ffmpeg), which deps.sh does not install for it\n"},
      {"echo \"$(sox a b)\" | wc -l\n", "x.sh:1: runs 'sox' (package sox), which deps.sh does not install for it\n"},
      {"a && b-tool x\n",
       "x.sh:1: runs 'a', which the table of commands and packages does not name\n"
       "x.sh:1: runs 'b-tool', which the table of commands and packages does not name\n"},
      {"# python3 in a comment\necho 'python3 in quotes' \"and zip here\"\n", ""},
      {"cat <<EOF\nzip this\nEOF\nxz -d f\n",
       "x.sh:4: runs 'xz' (package xz-utils), which deps.sh does not install for it\n"},
      {"case $x in\n  a | b) timeout 5 brotli f ;;\n  *) : ;;\nesac\n",
       "x.sh:2: runs 'brotli' (package brotli), which deps.sh does not install for it\n"},
      {"command -v node >/dev/null || exit 1\nhelp() { echo; }\nhelp\nfor f in zip unzip; do :; done\n", ""},
      {"PACKAGES=(zip node)\nscripts/deps.sh \"libclang-rt-$(clang -dumpversion)-dev\" clang 2>/dev/null\n", ""},
      {"unshare --mount -- /bin/sh -ec '\n  mount -t tmpfs none \"$1\"\n' sh d\n",
       "x.sh:2: runs 'mount' (package mount), which deps.sh does not install for it\n"},
      {"x=1 y=2 node a.js >log 2>&1 &\n",
       "x.sh:1: runs 'node' (package nodejs), which deps.sh does not install for it\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(missingInstalls("x.sh", c.text, none, base), c.problems) << c.text;
  // A script that another one calls installs for it.
  const std::map<std::string, std::string> two = {{"scripts/a.sh", "scripts/b.sh\nmount x\n"},
                                                  {"scripts/b.sh", "scripts/deps.sh mount\n"}};
  EXPECT_EQ(missingInstalls("scripts/a.sh", two.at("scripts/a.sh"), two, base), "");
  // A function of a script it sources is no command to install.
  const std::map<std::string, std::string> sourced = {{"scripts/a.sh", "source scripts/lib.sh\nstart_thing\n"},
                                                      {"scripts/lib.sh", "start_thing() { :; }\n"}};
  EXPECT_EQ(missingInstalls("scripts/a.sh", sourced.at("scripts/a.sh"), sourced, base), "");
  EXPECT_TRUE(matches("libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev", "libclang-rt-14-dev"));
  EXPECT_FALSE(matches("libclang-rt-$(x)-dev", "libclang-14-dev-extra"));
}

}  // namespace
