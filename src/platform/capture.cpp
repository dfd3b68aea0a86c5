/*
 * Turns the frames a run displays, and headless its sound, into a trace, PNG screenshots, a WAV
 * and a video. open() must come first, then frameShown() for the frames as they appear, then
 * finish(), which commits the outputs or discards them. Video frames all go through video_, which
 * is either the .y4m file itself or the pipe into an ffmpeg process. A picture or video write that
 * fails during the run only requests a stop; finish() collects the error from the output that
 * failed.
 */
#include "platform/capture.h"

#include <cstdio>
#include <cstring>

#include "platform/headless/virtualsound.h"
#include "platform/picture.h"
#include "platform/stop.h"
#include "script/demostate.h"
#include "script/timeline.h"

namespace {

// The length test comes first: without it the unsigned subtraction would wrap for a string shorter
// than the suffix.
bool endsWith(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string extensionOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

// BT.601 studio-range YCbCr of an RGB565 pixel, in integers.
void toYuv(uint16_t p, uint8_t& y, uint8_t& u, uint8_t& v) {
  uint8_t rgb[3];
  widenPixel(p, rgb);
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  // Adding 128 before the shift rounds to nearest. With r = g = b = 255 the sum is 56228, which
  // shifts to 219 and gives 235, the top of the studio range; black gives 16.
  y = static_cast<uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
  // The weights of u, and those of v, sum to zero, so any grey comes out as exactly 128.
  u = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
  v = static_cast<uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

// C444 promises three full-size planes, so this line must agree with the layout writeY4mFrame()
// produces and with the picture size.
constexpr char Y4M_HEADER[] = "YUV4MPEG2 W320 H240 F60:1 Ip A1:1 C444\n";

}  // namespace

Capture::~Capture() {
  waitFfmpeg(encoder_);  // the outputs themselves are removed by their own destructors
  // The sound device may still hold a pointer to wav_ or soundScratch_, which are about to go.
  recordVirtualSound(nullptr);
}

// Compares each pair of named outputs and reports the first clash. Screenshots can also clash with
// one another, which is why the message has a form for two options of the same name.
std::string Capture::sharedOutput(const Options& o) {
  std::vector<std::pair<std::string, std::string>> named;  // option, file
  if (!o.trace.empty()) named.push_back({"--trace", o.trace});
  if (!o.record.empty()) named.push_back({"--record", o.record});
  if (!o.wav.empty()) named.push_back({"--wav", o.wav});
  for (const ScreenshotRequest& s : o.screenshots) named.push_back({"--screenshot", s.path});
  for (size_t i = 0; i < named.size(); ++i) {
    for (size_t j = i + 1; j < named.size(); ++j) {
      if (!sameOutputFile(named[i].second, named[j].second)) continue;
      const std::string both = named[i].first == named[j].first ? "two " + named[i].first + " options"
                                                                 : named[i].first + " and " + named[j].first;
      return "afterglow: " + both + " name the same file '" + named[j].second + "' (see --help)";
    }
  }
  return "";
}

bool Capture::open(const Options& o, std::string& error) {
  if (!o.trace.empty() && !trace_.open(o.trace, error)) return false;
  for (const ScreenshotRequest& s : o.screenshots) {
    screenshots_.push_back(std::make_unique<Screenshot>());
    screenshots_.back()->frame = s.frame;
    if (!screenshots_.back()->file.open(s.path, error)) return false;
  }
  // The WAV is set up before the recording because openRecording() looks at sound_ to decide
  // whether it needs a scratch sound file.
  if (o.headless && !o.wav.empty()) {
    if (!wav_.open(o.wav, error)) return false;
    sound_ = &wav_;
  }
  if (!o.record.empty() && !openRecording(o, error)) return false;
  if (sound_ && !recordVirtualSound(sound_)) {
    error = sound_->failure();
    return false;
  }
  return true;
}

bool Capture::openRecording(const Options& o, std::string& error) {
  record_ = o.record;
  // A .y4m recording is written directly, with no ffmpeg and no sound in it; recording_ stays
  // closed, so finish() skips the mux.
  if (endsWith(record_, ".y4m")) {
    if (!video_.open(record_, error)) return false;
    return writeY4mHeader(error);
  }
  // ffmpeg encodes the frames as they come. With sound (headless), the video waits in a scratch
  // file beside the recording until the sound is complete, and the two are muxed at the end.
  const std::string ext = extensionOf(record_);
  const bool withSound = o.headless;
  if (withSound) {
    if (!recording_.open(record_, error, ext) || !encoded_.openScratch(record_, ".video" + ext, error)) return false;
    if (!sound_) {
      if (!soundScratch_.openScratch(record_, ".sound.wav", error)) return false;
      sound_ = &soundScratch_;
    } else if (!sound_->seekable()) {
      error = "afterglow: --record " + record_ + " takes its sound from --wav, which must then be a file, not '" +
              sound_->name() + "'";
      return false;
    }
  } else if (!encoded_.open(record_, error, ext)) {
    return false;
  }
  if (!startFfmpeg({"-f", "yuv4mpegpipe", "-i", "-", "-pix_fmt", "yuv420p", encoded_.currentPath()}, true, record_,
                   encoder_, error))
    return false;
  video_.adopt(encoder_.input, record_);
  // waitFfmpeg() closes any input that is not negative, so a number left here would be closed a
  // second time.
  encoder_.input = -1;  // video_ owns the pipe now
  return writeY4mHeader(error);
}

bool Capture::writeY4mHeader(std::string& error) {
  if (video_.write(Y4M_HEADER, std::strlen(Y4M_HEADER))) return true;
  error = video_.failure();
  return false;
}

void Capture::frameShown(long frame, const uint16_t* page) {
  trace_.add(frame, timelinePosition(), demoState.part, demoState.cue, page);
  for (const std::unique_ptr<Screenshot>& s : screenshots_) {
    if (s->frame != frame || s->written) continue;
    if (!writePicturePng(s->file, page)) requestStop();
    // Set even when the PNG failed, so it is not tried again and finish() does not report the
    // frame as never reached.
    s->written = true;
  }
  lastFrame_ = frame;
  if (video_.isOpen()) writeY4mFrame(page);
}

void Capture::writeY4mFrame(const uint16_t* page) {
  constexpr size_t PLANE = PICTURE_WIDTH * PICTURE_HEIGHT;
  // One buffer holds the frame marker and the Y, U and V planes in turn, so a frame goes out in a
  // single write. Being static, it is shared by all Capture objects.
  static uint8_t frame[6 + 3 * PLANE];
  std::memcpy(frame, "FRAME\n", 6);
  uint8_t* planes = frame + 6;
  // A null page is written as a picture whose pixels are all 0, which keeps the video's frame
  // count in step.
  for (size_t i = 0; i < PLANE; ++i) toYuv(page ? page[i] : 0, planes[i], planes[PLANE + i], planes[2 * PLANE + i]);
  if (!video_.write(frame, sizeof frame)) requestStop();
}

// The video and the sound into the recording. The sound device opens during start-up: its first
// sample plays at that frame.
bool Capture::muxRecording(std::string& error) {
  char delay[32];
  // Frames at 60 a second become seconds with six decimals: 90 frames give 1.500000. The zero
  // padding matters, since one frame is 16666 microseconds and must read 0.016666, not 0.16666.
  std::snprintf(delay, sizeof delay, "%ld.%06ld", soundDelayFrames_ / 60, soundDelayFrames_ % 60 * 1000000 / 60);
  FfmpegRun mux;
  // -itsoffset applies to the input that follows it, here the sound. The video is copied without
  // being encoded again.
  if (!startFfmpeg({"-i", encoded_.currentPath(), "-itsoffset", delay, "-i", sound_->currentPath(), "-c:v", "copy",
                    recording_.currentPath()},
                   false, record_, mux, error))
    return false;
  if (waitFfmpeg(mux)) return true;
  error = "afterglow: ffmpeg could not write '" + record_ + "' (its message is above)";
  return false;
}

// Includes outputs that were never opened, so finish() calls failed(), discard() and commit() on
// those too.
std::vector<OutputFile*> Capture::outputs() {
  std::vector<OutputFile*> all = {&trace_.output(), &video_, &encoded_, &recording_, &wav_, &soundScratch_};
  for (const std::unique_ptr<Screenshot>& s : screenshots_) all.push_back(&s->file);
  return all;
}

bool Capture::finish(std::string& error) {
  error.clear();
  recordVirtualSound(nullptr);
  trace_.finish();
  // The pipe closes first: ffmpeg then finishes the file it encodes.
  const bool encoding = encoder_.pid >= 0;
  if (encoding) video_.close();
  // If the pipe itself failed, video_ holds that error and the loop below reports it instead.
  if (encoding && !waitFfmpeg(encoder_) && !video_.failed())
    error = "afterglow: ffmpeg could not write '" + record_ + "' (its message is above)";
  for (OutputFile* f : outputs()) {
    if (error.empty() && f->failed()) error = f->failure();
  }
  for (const std::unique_ptr<Screenshot>& s : screenshots_) {
    // A screenshot whose frame never came counts as a failure of the whole run, so the other
    // outputs are discarded too.
    if (!s->written && error.empty())
      error = "afterglow: the show ended after " + std::to_string(lastFrame_) + " frames; no screenshot of frame " +
              std::to_string(s->frame);
  }
  if (error.empty() && recording_.isOpen()) muxRecording(error);
  if (encoding) video_.discard();       // the pipe
  // Without a mux, encoded_ is the recording itself and must survive to be committed below.
  if (recording_.isOpen()) encoded_.discard();  // the video alone, now muxed with the sound
  soundScratch_.discard();
  // All or nothing: a failed run leaves none of its outputs behind.
  for (OutputFile* f : outputs()) {
    std::string e;
    // Once one commit fails, error is set and the outputs after it in the list are discarded.
    if (!error.empty()) f->discard();
    else if (!f->commit(e)) error = e;
  }
  screenshots_.clear();
  return error.empty();
}
