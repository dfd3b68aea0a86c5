/*
 * Builds and redraws a one-line progress display. Each shown frame is timed against the start,
 * passes the rate limit, is turned into text and is printed over the previous line. The time of
 * the last line doubles as the sign that a line is on the screen, which notes and the final
 * clearing depend on. Without a start, or after the end, frames are ignored.
 */
#include "platform/frontend/progress.h"

#include <sys/ioctl.h>

#include "script/cues.h"

namespace {

constexpr long long FIRST_AFTER_MS = 1000;
constexpr long long EVERY_MS = 100;

// Minutes are not carried into hours: 125000 ms gives 2:05, 3725000 ms gives 62:05.
std::string minutes(long long ms) {
  const long long s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

}  // namespace

std::string progressText(long frame, int part, uint32_t position, long frameLimit, long long elapsedMs,
                         const std::string& writing) {
  // Done, in thousandths: how far the music clock is to the show's end, or the frames to the limit.
  const long long end = partScripts[PART_COUNT - 1].end;
  // The long long factor keeps the product from overflowing 32 bits.
  long long done = position * 1000LL / end;
  // Whichever end is nearer counts: frame 300 of a limit of 600 gives 500, unless the music is
  // already further.
  if (frameLimit > 0 && frame * 1000LL / frameLimit > done) done = frame * 1000LL / frameLimit;
  if (done > 1000) done = 1000;
  char text[96];
  std::snprintf(text, sizeof text, "afterglow: frame %ld  part %d  %lld%%  %s elapsed", frame, part, done / 10,
                minutes(elapsedMs).c_str());
  std::string line = text;
  // Assumes the pace so far holds: 10000 ms at 250 thousandths leaves 10000 * 750 / 250 = 30000
  // ms, 0:30. At 0 there is no estimate, and no division by zero.
  if (done > 0) line += "  " + minutes(elapsedMs * (1000 - done) / done) + " left";
  if (!writing.empty()) line += "  recording " + writing;
  return line;
}

void Progress::start(FILE* out, long frameLimit, const std::string& writing, int columns) {
  out_ = out;
  frameLimit_ = frameLimit;
  writing_ = writing;
  winsize size{};
  // If neither source gives a width, columns_ keeps its earlier value, at first 80.
  if (columns > 0) columns_ = columns;
  else if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) columns_ = size.ws_col;
  started_ = std::chrono::steady_clock::now();
  shownAt_ = -1;
}

void Progress::frameShown(long frame, int part, uint32_t position) {
  if (!out_) return;
  const auto elapsed = std::chrono::steady_clock::now() - started_;
  update(frame, part, position, std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void Progress::update(long frame, int part, uint32_t position, long long elapsedMs) {
  if (!out_ || elapsedMs < FIRST_AFTER_MS) return;
  if (shownAt_ >= 0 && elapsedMs - shownAt_ < EVERY_MS) return;
  shownAt_ = elapsedMs;
  put(progressText(frame, part, position, frameLimit_, elapsedMs, writing_));
}

void Progress::say(const std::string& text) {
  // Leaves shownAt_ alone, so the next update that is due overwrites the note.
  if (shownAt_ >= 0 && !text.empty()) put("afterglow: " + text);
}

void Progress::end() {
  if (shownAt_ >= 0) std::fputs("\r\033[K", out_);
  if (out_) std::fflush(out_);
  shownAt_ = -1;
  out_ = nullptr;
}

// A line longer than the terminal would wrap, and the carriage return would no longer reach
// its start: it is cut to fit.
void Progress::put(const std::string& text) {
  // One column stays free: a width of 80 shows 79 characters.
  const size_t room = columns_ > 1 ? static_cast<size_t>(columns_ - 1) : 1;
  std::fprintf(out_, "\r%s\033[K", text.substr(0, room).c_str());
  std::fflush(out_);
}
