#include "platform/frontend/capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/frontend/picturepng.h"
#include "platform/frontend/process.h"
#include "platform/frontend/recordformat.h"
#include "platform/picture.h"
#include "platform/sound/virtualsound.h"
#include "platform/stop.h"
#include "script/demostate.h"
#include "script/timeline.h"

namespace {

constexpr int64_t MUSIC_UNITS_PER_SECOND = 88200;
constexpr int64_t MUSIC_UNITS_PER_FRAME = MUSIC_UNITS_PER_SECOND / 60;

// ffmpeg's arguments, written as one line below.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The encoder for pixel art scaled with sharp edges (the format's own arguments: a constant
// quality near transparent, since flat colour areas cost little at any quality and a lower one
// would ring around the pixel edges), 4:2:0 where it is exact and full chroma otherwise. The
// colour tags say BT.709 studio range, which the frames hold at every size.
std::vector<std::string> encoderArguments(const RecordFormat& format, bool chroma420) {
  const std::string a = std::string(format.video) + (chroma420 ? " -pix_fmt yuv420p" : " -pix_fmt yuv444p");
  return words(a + " -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv");
}

}  // namespace

Capture::~Capture() {
  // A run that never finished (an output failed at the start): ffmpeg's input closes first, so
  // that it ends, and then it is waited for. The outputs are removed by their own destructors.
  video_.discard();
  waitFfmpeg(encoder_);
  recordVirtualSound(nullptr);
  progress_.end();
}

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
  if (!o.trace.empty()) {
    if (!traceOut_.open(o.trace, error)) return false;
    trace_.attach(&traceOut_);
  }
  for (const ScreenshotRequest& s : o.screenshots) {
    screenshots_.push_back(std::make_unique<Screenshot>());
    screenshots_.back()->frame = s.frame;
    if (!screenshots_.back()->file.open(s.path, error)) return false;
  }
  if (o.softenFlashes) softener_ = std::make_unique<FlashSoftener>();
  if (o.headless && !o.wav.empty()) {
    if (!wav_.open(o.wav, error)) return false;
    sound_ = &wav_;
  }
  if (!o.record.empty() && !openRecording(o, error)) return false;
  if (sound_ && !recordVirtualSound(sound_)) {
    error = wav_.failed() ? wav_.failure() : soundScratch_.failure();
    return false;
  }
  if (o.headless && isatty(fileno(stderr))) progress_.start(stderr, o.frames, record_);
  return true;
}

bool Capture::openRecording(const Options& o, std::string& error) {
  record_ = o.record;
  const VideoLayout layout = videoLayout(o.recordScale, o.recordPad1080);
  // A file of our own keeps every sample; an encoder gets 4:2:0 where that is exact.
  bool chroma420 = false;
  format_ = recordFormat(record_);
  if (!format_->video) {
    if (!video_.open(record_, error)) return false;
  } else {
    // ffmpeg encodes the frames as they come. With sound (headless), the video waits in a
    // scratch file beside the recording until the sound is complete, and the two are muxed at
    // the end.
    const std::string ext = format_->extension;
    if (o.headless) {
      if (!recording_.open(record_, error, ext) || !encoded_.openScratch(record_, ".video" + ext, error)) return false;
      if (sound_ && wav_.writesFile()) {
        muxSound_ = &wav_;  // the complete --wav file itself
      } else {
        // A sound file of the recording's own; a --wav that is not a file (a pipe, /dev/null)
        // gets the same bytes.
        if (!soundScratch_.openScratch(record_, ".sound.wav", error)) return false;
        muxSound_ = &soundScratch_;
        if (sound_) {
          soundTee_.first = &wav_;
          soundTee_.second = &soundScratch_;
          sound_ = &soundTee_;
        } else {
          sound_ = &soundScratch_;
        }
      }
    } else if (!encoded_.open(record_, error, ext)) {
      return false;
    }
    chroma420 = layout.exactIn420();
    std::vector<std::string> args = {"-f", "yuv4mpegpipe", "-i", "-"};
    for (const std::string& a : encoderArguments(*format_, chroma420)) args.push_back(a);
    args.push_back(encoded_.currentPath());
    if (!startFfmpeg(args, true, record_, encoder_, error)) return false;
    video_.adopt(encoder_.input, record_);
    encoder_.input = -1;  // video_ owns the pipe now
  }
  videoFrame_ = std::make_unique<VideoFrame>(layout, chroma420);
  const std::string header = y4mHeader(layout, chroma420);
  if (video_.write(header.data(), header.size())) return true;
  error = video_.failure();
  return false;
}

void Capture::frameShown(long frame, const uint16_t* page) {
  trace_.addShown(frame, page);  // the show's own frame, softened or not
  const uint16_t* shown = softener_ ? softener_->soften(page) : page;
  for (const std::unique_ptr<Screenshot>& s : screenshots_) {
    if (s->frame != frame || s->written) continue;
    if (!writePicturePng(s->file, shown)) requestStop();
    s->written = true;
  }
  lastFrame_ = frame;
  if (video_.isOpen()) writeY4mFrame(shown);
  // The video starts at the first frame shown, and the sound at the first sample kept (a run
  // with --start keeps neither before its start point).
  if (firstFrame_ == 0) firstFrame_ = frame;
  const int64_t soundStart = static_cast<int64_t>(virtualSoundDiscardedBytes() / 2);
  if (timelinePosition() > 0) {
    soundLeadSum_ +=
        static_cast<int64_t>(frame - firstFrame_) * MUSIC_UNITS_PER_FRAME - (timelinePosition() - soundStart);
    ++soundLeadFrames_;
  }
  progress_.frameShown(frame, demoState.part, timelinePosition());
}

void Capture::writeY4mFrame(const uint16_t* page) {
  videoFrame_->convert(page);
  if (!video_.write("FRAME\n", 6) || !video_.write(videoFrame_->data(), videoFrame_->bytes())) requestStop();
  else ++videoFrames_;
}

// Why ffmpeg ended without its file: a signal while it finished or was checked (the waits then
// end at once), or its own failure, which it has said above.
std::string Capture::ffmpegFailed() const {
  if (stopSignalsReceived() > signalsAtFinish_)
    return "afterglow: stopped while ffmpeg finished '" + record_ + "'; the outputs are removed";
  return "afterglow: ffmpeg could not write '" + record_ + "' (its message is above, if any)";
}

bool Capture::SoundTee::writeAt(long offset, const void* data, size_t bytes) {
  bool ok = true;
  for (ByteSink* s : {first, second}) {
    if (s->seekable()) ok = s->writeAt(offset, data, bytes) && ok;
  }
  return ok;
}

// The video file and the complete sound file into the recording. The sound file's sample s
// is music position 2s; it goes where the pictures drawn at that position are, on average, so
// each cue's picture comes with its beat. (The device plays the sound some frames after the
// music clock, which the pictures follow, has passed it: its buffers hold that much.)
bool Capture::muxRecording(std::string& error) {
  const int64_t units = soundLeadFrames_ > 0 ? soundLeadSum_ / soundLeadFrames_ : 0;
  const int64_t micros = units * 1000000 / MUSIC_UNITS_PER_SECOND;
  char delay[40];
  std::snprintf(delay, sizeof delay, "%s%lld.%06lld", micros < 0 ? "-" : "",
                static_cast<long long>(std::llabs(micros) / 1000000),
                static_cast<long long>(std::llabs(micros) % 1000000));
  std::vector<std::string> args = {"-i", encoded_.currentPath(),   "-itsoffset", delay,
                                   "-i", muxSound_->currentPath(), "-c:v",       "copy"};
  for (const std::string& a : words(format_->sound)) args.push_back(a);
  args.push_back(recording_.currentPath());
  progress_.say("adding the sound to " + record_);
  FfmpegRun mux;
  if (!startFfmpeg(args, false, record_, mux, error)) return false;
  if (waitFfmpeg(mux)) return true;
  error = ffmpegFailed();
  return false;
}

// ffmpeg can end with status 0 and a broken file, when the disk fills as it writes the end of
// it: the file is read back, and it must hold every frame written (and the sound, if it has one).
// Without ffprobe, what can be seen without it is checked (the container's header, a size that
// can hold the frames) and a note says the file was not read back. A file that is not a regular
// one (a pipe, a device) cannot be read back.
bool Capture::checkRecording(const OutputFile& file, bool withSound, std::string& error, std::string& note) const {
  if (!file.writesFile()) return true;
  const std::string broken = "afterglow: cannot write '" + record_ + "': ffmpeg ended without finishing it (";
  struct stat st;
  if (stat(file.currentPath().c_str(), &st) != 0 || st.st_size == 0) {
    error = broken + "the file is empty; a full disk?)";
    return false;
  }
  RecordingContents found;
  const ProbeResult probe = probeRecording(file.currentPath(), found);
  if (probe == PROBE_STOPPED) {
    error = ffmpegFailed();
    return false;
  }
  if (probe == PROBE_UNREADABLE) {
    error = broken + "ffprobe cannot read it; a full disk?)";
    return false;
  }
  if (probe == PROBE_MISSING || probe == PROBE_CANNOT_START) {
    if (!plausibleRecording(file.currentPath(), *format_, videoFrames_)) {
      error = broken + "no " + (format_->extension + 1) + " header, or too small for " + std::to_string(videoFrames_) +
              " frames; a full disk?)";
      return false;
    }
    note = "afterglow: '" + record_ + "' was not read back (" + found.why + "); only its header and size were checked";
    return true;
  }
  if (found.videoFrames != videoFrames_) {
    error =
        broken + std::to_string(found.videoFrames) + " of " + std::to_string(videoFrames_) + " frames; a full disk?)";
    return false;
  }
  if (withSound && !found.sound) {
    error = broken + "no sound; a full disk?)";
    return false;
  }
  return true;
}

std::vector<OutputFile*> Capture::outputs() {
  std::vector<OutputFile*> all = {&traceOut_, &video_, &encoded_, &recording_, &wav_, &soundScratch_};
  for (const std::unique_ptr<Screenshot>& s : screenshots_) all.push_back(&s->file);
  return all;
}

int Capture::finish(std::string& error) {
  error.clear();
  signalsAtFinish_ = stopSignalsReceived();
  progress_.say(record_.empty() ? std::string() : "finishing " + record_);
  recordVirtualSound(nullptr);
  trace_.close();
  const bool encoding = encoder_.pid >= 0;
  // A show that ended before its first shown frame (a stop during the catch-up to --start) has
  // no recording: ffmpeg, which has only the header, is ended before it says so.
  const bool unseen = !record_.empty() && firstFrame_ == 0;
  // So is one that stalled: its reader took nothing when the run was asked to stop.
  if (encoding && (unseen || video_.gaveWay())) killFfmpeg(encoder_);
  if (video_.gaveWay()) error = video_.failure();
  // The pipe closes first: ffmpeg then finishes the file it encodes.
  if (encoding) video_.close();
  // ffmpeg's failure comes first: a pipe breaks only because it went away.
  if (encoding && !unseen && error.empty() && !waitFfmpeg(encoder_)) error = ffmpegFailed();
  if (unseen) {
    for (OutputFile* f : {&video_, &encoded_, &recording_, &soundScratch_}) f->discard();
  }
  for (OutputFile* f : outputs()) {
    if (error.empty() && f->failed()) error = f->failure();
  }
  const bool muxed = recording_.isOpen();
  if (error.empty() && muxed) muxRecording(error);
  std::string notReadBack;
  if (error.empty() && encoding && !unseen) checkRecording(muxed ? recording_ : encoded_, muxed, error, notReadBack);
  if (encoding) video_.discard();  // the pipe
  if (muxed) encoded_.discard();   // the video alone, now muxed with the sound
  soundScratch_.discard();
  // A failure: all or nothing, a failed run leaves none of its outputs behind.
  if (!error.empty()) {
    for (OutputFile* f : outputs()) f->discard();
    screenshots_.clear();
    progress_.end();
    return FAILED;
  }
  // A run that ended before a screenshot's frame keeps every output that is whole.
  std::string missed;
  for (const std::unique_ptr<Screenshot>& s : screenshots_) {
    if (s->written) continue;
    s->file.discard();
    missed += (missed.empty() ? "" : ", ") + std::to_string(s->frame);
  }
  for (OutputFile* f : outputs()) {
    std::string e;
    if (!f->commit(e) && error.empty()) error = e;
  }
  screenshots_.clear();
  progress_.end();
  if (!error.empty()) return FAILED;
  error = notReadBack;  // a note: the recording is kept
  const bool one = missed.find(',') == std::string::npos;
  const std::string shots =
      missed.empty() ? "" : std::string(one ? "no screenshot of frame " : "no screenshots of frames ") + missed;
  if (lastFrame_ == 0 && (unseen || !missed.empty())) {
    error = "afterglow: the show ended before its start point; " + (unseen ? "no recording '" + record_ + "'" : "") +
            (unseen && !shots.empty() ? " and " : "") + shots + " (the other outputs are complete)";
    return MISSED_OUTPUT;
  }
  if (missed.empty()) return 0;
  error = "afterglow: the show ended after " + std::to_string(lastFrame_) + " frames; " + shots +
          " (the other outputs are complete)";
  return MISSED_OUTPUT;
}
