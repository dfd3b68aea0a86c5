// How far a long headless run has come: one line on the terminal, rewritten in place, with the
// frame, the part, the share of the show done, the time so far and the time left. It shows only
// once the run has taken a second, and only where it is started: on a terminal's stderr, never
// in a pipe or a file.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// The line's text. frameLimit 0: the run ends with the show; otherwise at that frame, if sooner.
// writing: the recording in progress, or empty.
std::string progressText(long frame, int part, uint32_t position, long frameLimit, long long elapsedMs,
                         const std::string& writing);

class Progress {
 public:
  // From now on the line goes to `out` (a terminal), at most `columns` characters wide.
  void start(FILE* out, long frameLimit, const std::string& writing, int columns = 0);
  void frameShown(long frame, int part, uint32_t position);
  // The same with the time since start given: the line appears after 1 s, changes at most
  // ten times a second.
  void update(long frame, int part, uint32_t position, long long elapsedMs);
  // Replaces the line with a note of what the run is doing now (empty: leaves it).
  void say(const std::string& text);
  void end();  // clears the line

 private:
  void put(const std::string& text);

  FILE* out_ = nullptr;
  long frameLimit_ = 0;
  std::string writing_;
  int columns_ = 80;
  std::chrono::steady_clock::time_point started_;
  long long shownAt_ = -1;  // elapsed ms of the last line, -1 before the first
};
