// Writes the files an installed Afterglow carries that come from its command line: the manual page
// (section 6) and the bash completion, both from the option table, so that a new option appears
// in --help, the manual and the completion at once.
//   afterglow-docgen man FILE DATE | completion FILE
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/version.h"
#include "platform/frontend/options.h"
#include "platform/frontend/recordformat.h"
#include "script/cues.h"

namespace {

// Text as roff reads it: backslashes and hyphens escaped, a leading dot or quote guarded.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else if (c == '~') out += "\\ ";  // the help's unbreakable space
    else out += c;
  }
  // Source lines of at most 78 characters, none starting with a control character.
  std::string wrapped, line;
  for (size_t at = 0; at <= out.size();) {
    const size_t end = std::min(out.find(' ', at), out.size());
    const std::string word = out.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > 78) {
      wrapped += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + ((line.empty() && (word[0] == '.' || word[0] == '\'')) ? "\\&" + word : word);
    at = end + 1;
  }
  return wrapped + line;
}

// The paragraph of the PC program's help after its option list that begins with `start`, joined
// into one line, without `start` when `keepStart` is false (the help's own words, written once).
std::string helpParagraph(const std::string& start, bool keepStart = false) {
  const std::string help = helpText(PROGRAM_PC);
  const size_t at = help.find("\n" + start);
  if (at == std::string::npos) return "";
  // It ends at a blank line or at the next paragraph's heading ("Keys:", "Exit status:").
  size_t end = help.find('\n', at + 1);
  while (end != std::string::npos && end + 1 < help.size() && help[end + 1] != '\n') {
    const size_t next = help.find('\n', end + 1);
    const std::string line = help.substr(end + 1, next - end - 1);
    const size_t colon = line.find(':');
    const bool heading = std::isupper(uint8_t(line[0])) && colon != std::string::npos &&
                         line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz ") == colon;
    if (heading) break;
    end = next;
  }
  if (end == std::string::npos) end = help.size();
  const size_t from = at + 1 + (keepStart ? 0 : start.size());
  std::string text = help.substr(from, end - from);
  for (char& c : text) c = c == '\n' ? ' ' : c;
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

// A list as roff's tagged paragraphs, one item each: "a = b, c = d" (tag before " = ") or, with
// "; " between them, "0 done; 1 failed" (tag: the first word).
std::string tagged(std::string text, const std::string& separator) {
  if (!text.empty() && text.back() == '.') text.pop_back();
  std::vector<std::string> items;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find(separator, at), text.size());
    const std::string item = text.substr(at, end - at);
    // "Enter or Escape = START (ends the show), + / -": a piece without " = " belongs to the last.
    if (separator == ", " && item.find(" = ") == std::string::npos && !items.empty()) items.back() += ", " + item;
    else items.push_back(item);
    at = end + separator.size();
  }
  std::string out;
  for (const std::string& item : items) {
    const size_t eq = separator == ", " ? item.find(" = ") : item.find(' ');
    const size_t skip = separator == ", " ? 3 : 1;
    if (eq == std::string::npos) out += roff(item) + "\n";
    else out += ".TP\n.B " + roff(item.substr(0, eq)) + "\n" + roff(item.substr(eq + skip)) + "\n";
  }
  return out;
}

// A sentence from a clause of the help: its first letter a capital.
std::string sentence(std::string text) {
  if (!text.empty()) text[0] = char(std::toupper(uint8_t(text[0])));
  return text;
}

std::string manPage(const std::string& date) {
  std::ostringstream m;
  m << ".\\\" The manual page of afterglow, made from its option table at build time.\n"
    << ".TH AFTERGLOW 6 \"" << date << "\" \"afterglow " << afterglowVersion << "\" \"Games Manual\"\n"
    << ".SH NAME\n"
    << "afterglow \\- a real-time demo: 3D objects, tunnels and 2D effects cut to its own music\n"
    << ".SH SYNOPSIS\n"
    << ".B afterglow\n"
    << ".RI [ options ]\n"
    << ".SH DESCRIPTION\n"
    << "Afterglow is a demo: a short film that the program draws in real time, frame by frame,\n"
    << "for about 145 seconds, in eleven parts cut to one piece of music, and then ends by itself.\n"
    << "It was made for a handheld console without a graphics chip: every pixel is computed with\n"
    << "integer arithmetic, so each frame is the same picture on every machine.\n"
    << "Without options it plays in a window (scale 3) with sound.\n"
    << ".PP\n"
    << "Options change only the surroundings of the show, never the show itself.\n"
    << roff(helpParagraph("A frame is", true)) << "\n"
    << ".SH WARNING\n"
    << roff(sentence(helpParagraph("WARNING:"))) << "\n"
    << ".SH OPTIONS\n";
  for (const OptionInfo& o : optionTable()) {
    if (!(o.programs & PROGRAM_PC)) continue;
    if (o.value) m << ".TP\n.BI \"" << roff(o.name) << " \" \"" << roff(o.value) << "\"\n";
    else m << ".TP\n.B " << roff(o.name) << "\n";
    m << (o.use == HEADLESS_RUN ? "With \\-\\-headless only: " : "") << roff(o.help) << "\n";
  }
  m << ".SS Recording formats\n"
    << "The file's extension chooses the format; all but .y4m are written through ffmpeg(1).\n";
  for (const RecordFormat& f : RECORD_FORMATS) m << ".TP\n.B " << roff(f.extension) << "\n" << roff(f.holds) << "\n";
  m << ".SH KEYS\n"
    << tagged(helpParagraph("Keys:"), ", ") << ".PP\nA gamepad:\n"
    << tagged(helpParagraph("Gamepad:"), ", ") << ".SH EXIT STATUS\n"
    << tagged(helpParagraph("Exit status:"), "; ") << ".SH ENVIRONMENT\n"
    << ".TP\n.B TMPDIR\n"
    << "Where a recording to a device or a pipe keeps its scratch files (else /tmp).\n"
    << ".TP\n.B SDL_VIDEODRIVER\\fR, \\fBSDL_AUDIODRIVER\n"
    << "The window's and the sound's drivers, as SDL reads them.\n"
    << ".SH FILES\n"
    << ".TP\n.B afterglow\\-NNNN.png\n"
    << "F12's screenshots, in the current folder.\n"
    << ".SH SEE ALSO\n"
    << ".BR ffmpeg (1),\n"
    << ".BR ffprobe (1)\n";
  return m.str();
}

// The words a --start value may be: the parts by both their names.
std::string partWords() {
  std::string words;
  for (int p = 0; p < PART_COUNT; ++p) words += " part" + std::to_string(p) + " p" + std::to_string(p);
  return words.substr(1);
}

std::string completion() {
  std::string names, files, noValue;
  std::string cases;
  for (const OptionInfo& o : optionTable()) {
    if (!(o.programs & PROGRAM_PC)) continue;
    names += std::string(names.empty() ? "" : " ") + o.name;
    if (!o.value) continue;
    const std::string value = o.value;
    std::string action;
    if (value == "FILE" && std::string(o.name) == "--record") {
      std::string exts;
      for (const RecordFormat& f : RECORD_FORMATS) exts += std::string(exts.empty() ? "" : "|") + (f.extension + 1);
      action = "_afterglow_files '" + exts + "' ''";
    } else if (value == "FILE") {
      action = "_afterglow_files '' ''";
    } else if (value.find(":FILE.png") != std::string::npos) {
      action = "[[ $cur == *:* ]] && _afterglow_files png \"${cur%%:*}:\"";
    } else if (value == "WHEN") {
      action = "COMPREPLY=($(compgen -W '" + partWords() + "' -- \"$cur\"))";
    } else if (value.rfind("BUTTON:", 0) == 0) {
      std::string buttons;
      for (const char* b : buttonNames()) buttons += std::string(buttons.empty() ? "" : " ") + b + ":";
      action = "COMPREPLY=($(compgen -W '" + buttons + "' -- \"$cur\")); compopt -o nospace 2>/dev/null";
    } else if (value == "N|1080p") {
      action = "COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8 1080p' -- \"$cur\"))";
    } else {
      action = ":";  // a number: nothing to offer
    }
    cases += "    " + std::string(o.name) + ") " + action + "; return ;;\n";
  }
  return "# bash completion for afterglow, made from its option table at build time.\n"
         "# The folders and the files with one of the extensions EXTS (a|b; none: any file) that the\n"
         "# word after PREFIX (FRAME: for a screenshot) begins, with PREFIX kept.\n"
         "_afterglow_files() {\n"
         "  local exts=$1 prefix=$2 word=${cur#\"$2\"} f e\n"
         "  COMPREPLY=()\n"
         "  while IFS= read -r f; do\n"
         "    if [[ -d $f ]]; then COMPREPLY+=(\"$prefix$f/\"); continue; fi\n"
         "    [[ -z $exts ]] && { COMPREPLY+=(\"$prefix$f\"); continue; }\n"
         "    for e in ${exts//|/ }; do [[ $f == *.\"$e\" ]] && COMPREPLY+=(\"$prefix$f\"); done\n"
         "  done < <(compgen -f -- \"$word\")\n"
         "  compopt -o nospace -o filenames 2>/dev/null\n"
         "}\n"
         "_afterglow() {\n"
         "  local cur prev\n"
         "  if declare -F _init_completion >/dev/null; then\n"
         "    _init_completion -n : || return\n"
         "  else\n"
         "    cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
         "  fi\n"
         "  case $prev in\n" +
         cases +
         "  esac\n"
         "  COMPREPLY=($(compgen -W '" +
         names +
         "' -- \"$cur\"))\n"
         "  declare -F __ltrim_colon_completions >/dev/null && __ltrim_colon_completions \"$cur\"\n"
         "}\n"
         "complete -F _afterglow afterglow\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string what = argc >= 3 ? argv[1] : "";
  if (!((what == "man" && argc == 4) || (what == "completion" && argc == 3))) {
    std::cerr << "usage: afterglow-docgen man FILE DATE | completion FILE\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << (what == "man" ? manPage(argv[3]) : completion());
  out.close();
  if (!out) {
    std::cerr << "afterglow-docgen: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
