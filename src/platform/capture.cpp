#include "platform/capture.h"

#include <csignal>
#include <cstdlib>

#include "platform/picture.h"

namespace {

bool endsWith(const std::string& s, const char* suffix) {
  const std::string t = suffix;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// BT.601 studio-range YCbCr of an RGB565 pixel, in integers.
void toYuv(uint16_t p, uint8_t& y, uint8_t& u, uint8_t& v) {
  uint8_t rgb[3];
  widenPixel(p, rgb);
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  y = static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
  u = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
  v = static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

}  // namespace

Capture::~Capture() {
  std::string ignored;
  finish(ignored);
}

bool Capture::open(const Options& o, std::string& error) {
  screenshots_ = o.screenshots;
  soundPath_ = o.wav;
  if (!o.trace.empty()) {
    if (!trace_.open(o.trace.c_str())) {
      error = "afterglow: cannot write the trace file '" + o.trace + "'";
      return false;
    }
  }
  record_ = o.record;
  if (record_.empty()) return true;
  if (endsWith(record_, ".y4m")) {
    videoPath_ = record_;
    video_ = std::fopen(record_.c_str(), "wb");
  } else {
    if (!haveFfmpeg()) {
      error = "afterglow: --record " + record_ + " needs ffmpeg, which is not installed (a .y4m file needs nothing)";
      return false;
    }
    // The video goes to a file of its own first; the sound is complete only when the show ends.
    const size_t dot = record_.rfind('.');
    videoPath_ = record_.substr(0, dot) + ".video" + record_.substr(dot);
    if (o.headless && soundPath_.empty()) {
      soundPath_ = record_ + ".sound.wav";
      soundIsTemporary_ = true;
    }
    const std::string command = "ffmpeg -loglevel error -y -f yuv4mpegpipe -i - -pix_fmt yuv420p " +
                                quoted(videoPath_);
    std::signal(SIGPIPE, SIG_IGN);  // if ffmpeg gives up, the run goes on and reports it at the end
    video_ = popen(command.c_str(), "w");
    videoIsPipe_ = true;
  }
  if (!video_) {
    error = "afterglow: cannot write the recording '" + record_ + "'";
    return false;
  }
  std::fputs("YUV4MPEG2 W320 H240 F60:1 Ip A1:1 C444\n", video_);
  return true;
}

void Capture::frameShown(long frame, const uint16_t* page) {
  trace_.addShown(frame, page);
  for (const ScreenshotRequest& s : screenshots_) {
    if (s.frame != frame) continue;
    if (!writePicturePng(s.path.c_str(), page) && failure_.empty())
      failure_ = "afterglow: cannot write the screenshot '" + s.path + "'";
  }
  lastFrame_ = frame;
  if (video_) writeY4mFrame(page);
}

void Capture::writeY4mFrame(const uint16_t* page) {
  static uint8_t planes[3][PICTURE_WIDTH * PICTURE_HEIGHT];
  for (int i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT; ++i)
    toYuv(page ? page[i] : 0, planes[0][i], planes[1][i], planes[2][i]);
  std::fputs("FRAME\n", video_);
  std::fwrite(planes, 1, sizeof planes, video_);
}

bool Capture::finish(std::string& error) {
  if (!trace_.close() && failure_.empty()) failure_ = "afterglow: cannot write the trace file";
  if (video_) {
    const int status = videoIsPipe_ ? pclose(video_) : std::fclose(video_);
    video_ = nullptr;
    if (status != 0 && failure_.empty()) failure_ = "afterglow: cannot write the recording '" + record_ + "'";
    if (videoIsPipe_ && status == 0) {
      std::string command = "ffmpeg -loglevel error -y -i ";
      command.append(quoted(videoPath_));
      FILE* sound = soundPath_.empty() ? nullptr : std::fopen(soundPath_.c_str(), "rb");
      if (sound) {
        std::fclose(sound);
        // The sound device opens during start-up: its first sample plays at that frame.
        char delay[32];
        std::snprintf(delay, sizeof delay, "%ld.%06ld", soundDelayFrames_ / 60,
                      soundDelayFrames_ % 60 * 1000000 / 60);
        command.append(" -itsoffset ").append(delay).append(" -i ").append(quoted(soundPath_)).append(" -c:v copy");
      } else {
        command.append(" -c copy");
      }
      command.append(" ").append(quoted(record_));
      if (std::system(command.c_str()) != 0 && failure_.empty())
        failure_ = "afterglow: ffmpeg could not write '" + record_ + "'";
      std::remove(videoPath_.c_str());
    }
    if (soundIsTemporary_) std::remove(soundPath_.c_str());
  }
  for (const ScreenshotRequest& s : screenshots_) {
    if (s.frame > lastFrame_ && failure_.empty())
      failure_ = "afterglow: the show ended after " + std::to_string(lastFrame_) + " frames; no screenshot of frame " +
                 std::to_string(s.frame);
  }
  screenshots_.clear();
  error = failure_;
  failure_.clear();
  return error.empty();
}
