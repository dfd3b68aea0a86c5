#include "platform/frontend/capture.h"

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "platform/frontend/picture.h"
#include "script/demostate.h"
#include "script/timeline.h"

namespace {

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

constexpr int64_t MUSIC_UNITS_PER_SECOND = 88200;
constexpr int64_t MUSIC_UNITS_PER_FRAME = MUSIC_UNITS_PER_SECOND / 60;

bool haveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

// The encoder for pixel art scaled with sharp edges. H.264 (mp4, mkv) or VP9 (webm) at a
// constant quality near transparent: flat colour areas cost little at any quality, and a lower
// quality would ring around the pixel edges. 4:2:0 where it is exact, full chroma otherwise.
// The colour tags say BT.709 studio range, which the frames hold at every size.
std::string encoderArguments(const std::string& path, bool chroma420) {
  std::string a = endsWith(path, ".webm") ? "-c:v libvpx-vp9 -crf 28 -b:v 0 -row-mt 1 -deadline good -cpu-used 4"
                                          : "-c:v libx264 -crf 18 -tune animation";
  a += chroma420 ? " -pix_fmt yuv420p" : " -pix_fmt yuv444p";
  return a + " -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv";
}

std::string soundArguments(const std::string& path) {
  if (endsWith(path, ".webm")) return "-c:a libopus -b:a 160k";
  if (endsWith(path, ".mp4")) return "-c:a aac -b:a 192k -movflags +faststart";
  return "-c:a aac -b:a 192k";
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
  if (o.headless && isatty(fileno(stderr))) progress_.start(stderr, o.frames, record_);
  if (record_.empty()) return true;
  const VideoLayout layout = videoLayout(o.recordScale, o.recordPad1080);
  // A file of our own keeps every sample; an encoder gets 4:2:0 where that is exact.
  bool chroma420 = false;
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
    chroma420 = layout.exactIn420();
    const std::string command = "ffmpeg -loglevel error -y -f yuv4mpegpipe -i - " +
                                encoderArguments(record_, chroma420) + " " + quoted(videoPath_);
    std::signal(SIGPIPE, SIG_IGN);  // if ffmpeg gives up, the run goes on and reports it at the end
    video_ = popen(command.c_str(), "w");
    videoIsPipe_ = true;
  }
  if (!video_) {
    error = "afterglow: cannot write the recording '" + record_ + "'";
    return false;
  }
  videoFrame_ = std::make_unique<VideoFrame>(layout, chroma420);
  std::fputs(y4mHeader(layout, chroma420).c_str(), video_);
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
  if (timelinePosition() > 0) {
    soundLeadSum_ += static_cast<int64_t>(frame - 1) * MUSIC_UNITS_PER_FRAME - timelinePosition();
    ++soundLeadFrames_;
  }
  progress_.frameShown(frame, demoState.part, timelinePosition());
}

void Capture::writeY4mFrame(const uint16_t* page) {
  videoFrame_->convert(page);
  std::fputs("FRAME\n", video_);
  std::fwrite(videoFrame_->data(), 1, videoFrame_->bytes(), video_);
}

// The video file and the complete sound file into the recording. The sound file's sample s
// is music position 2s; it goes where the pictures drawn at that position are, on average, so
// each cue's picture comes with its beat. (The device plays the sound some frames after the
// music clock, which the pictures follow, has passed it: its buffers hold that much.)
bool Capture::muxSound() {
  std::string command = "ffmpeg -loglevel error -y -i ";
  command.append(quoted(videoPath_));
  FILE* sound = soundPath_.empty() ? nullptr : std::fopen(soundPath_.c_str(), "rb");
  if (sound) {
    std::fclose(sound);
    const int64_t units = soundLeadFrames_ > 0 ? soundLeadSum_ / soundLeadFrames_ : 0;
    const int64_t micros = units * 1000000 / MUSIC_UNITS_PER_SECOND;
    char delay[40];
    std::snprintf(delay, sizeof delay, "%s%lld.%06lld", micros < 0 ? "-" : "", static_cast<long long>(std::llabs(micros) / 1000000),
                  static_cast<long long>(std::llabs(micros) % 1000000));
    command.append(" -itsoffset ").append(delay).append(" -i ").append(quoted(soundPath_));
    command.append(" -c:v copy ").append(soundArguments(record_));
  } else {
    command.append(" -c copy");
  }
  command.append(" ").append(quoted(record_));
  progress_.say("adding the sound to " + record_);
  return std::system(command.c_str()) == 0;
}

bool Capture::finish(std::string& error) {
  progress_.say(record_.empty() ? std::string() : "finishing " + record_);
  if (!trace_.close() && failure_.empty()) failure_ = "afterglow: cannot write the trace file";
  if (video_) {
    const int status = videoIsPipe_ ? pclose(video_) : std::fclose(video_);
    video_ = nullptr;
    if (status != 0 && failure_.empty()) failure_ = "afterglow: cannot write the recording '" + record_ + "'";
    if (videoIsPipe_ && status == 0) {
      if (!muxSound() && failure_.empty()) failure_ = "afterglow: ffmpeg could not write '" + record_ + "'";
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
  progress_.end();
  error = failure_;
  failure_.clear();
  return error.empty();
}
