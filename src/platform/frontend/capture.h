// What the PC boards make of the displayed frames: the trace, screenshots, the recording and,
// headless, the sound. These are the board's outputs, written as frames are shown; the show never
// sees them. Every output is opened before the show starts and put in place when it is complete.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/ffmpeg.h"
#include "platform/frontend/options.h"
#include "platform/frontend/outputfile.h"
#include "platform/frontend/progress.h"
#include "platform/frontend/recordformat.h"
#include "platform/frontend/tracefile.h"
#include "platform/frontend/videoframe.h"
#include "platform/registermodel.h"
#include "platform/softenflashes.h"

class Capture : public FrameSink {
 public:
  ~Capture() override;
  // Two outputs the options send to the same file: a one-line message, or empty.
  static std::string sharedOutput(const Options& options);
  // Opens every output the options ask for; false with a one-line message if one cannot be.
  bool open(const Options& options, std::string& error);
  void frameShown(long frame, const uint16_t* page) override;
  // Completes the outputs and renames them into place; a video with sound is muxed now that the
  // sound is complete, and a recording is checked (its frames) before it is kept. The exit
  // status: 0 (with a note in the message, or none); FAILED with a message if something could
  // not be written, and then none of the outputs is left behind; MISSED_OUTPUT with a message
  // when the run ended before a screenshot's frame, or before its first shown frame (no
  // recording then), and then every other output is kept.
  static constexpr int FAILED = 1;
  static constexpr int MISSED_OUTPUT = 3;
  int finish(std::string& error);

 private:
  struct Screenshot {
    long frame;
    OutputFile file;
    bool written = false;
  };
  // The sound to two places: the user's --wav when it is not a file (a pipe, /dev/null), and the
  // recording's own copy, which the mux reads. The header is completed where it can be.
  struct SoundTee final : ByteSink {
    ByteSink* first = nullptr;  // decides whether the header says "streamed"
    ByteSink* second = nullptr;
    bool write(const void* data, size_t bytes) override {
      return first->write(data, bytes) && second->write(data, bytes);
    }
    bool writeAt(long offset, const void* data, size_t bytes) override;
    bool seekable() const override { return first->seekable(); }
  };

  bool openRecording(const Options& options, std::string& error);
  bool muxRecording(std::string& error);
  bool checkRecording(const OutputFile& file, bool withSound, std::string& error, std::string& note) const;
  std::string ffmpegFailed() const;
  void writeY4mFrame(const uint16_t* page);
  std::vector<OutputFile*> outputs();

  std::vector<std::unique_ptr<Screenshot>> screenshots_;
  OutputFile traceOut_;  // --trace (declared first: the trace writes into it until it closes)
  TraceFile trace_;
  OutputFile video_;                // the .y4m file, or the pipe into ffmpeg
  OutputFile encoded_;              // what ffmpeg encodes: the recording itself, or its video before the sound joins it
  OutputFile recording_;            // a video with sound: the muxed result
  OutputFile wav_;                  // --wav
  OutputFile soundScratch_;         // the sound of a video with sound when there is no --wav
  ByteSink* sound_ = nullptr;       // where the virtual sound device's WAV goes
  OutputFile* muxSound_ = nullptr;  // the complete WAV file the mux reads
  SoundTee soundTee_;
  FfmpegRun encoder_;
  std::unique_ptr<VideoFrame> videoFrame_;
  std::unique_ptr<FlashSoftener> softener_;  // --soften-flashes: what screenshots and the recording show
  Progress progress_;
  std::string record_;
  const RecordFormat* format_ = nullptr;  // record_'s
  // Where the sound goes in the recording: the sum, over the frames shown since the music
  // started, of each frame's time in the video less the music position its picture was drawn
  // at, in music-clock units (88,200 a second), and how many frames that is.
  int64_t soundLeadSum_ = 0;
  long soundLeadFrames_ = 0;
  long lastFrame_ = 0;
  long firstFrame_ = 0;   // the first frame shown: the video's first
  long videoFrames_ = 0;  // frames written whole into the video
  long signalsAtFinish_ = 0;
};
