// What the PC boards make of the displayed frames: the trace, screenshots and the recording.
// These are the board's outputs, written as frames are shown; the show never sees them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/options.h"
#include "platform/frontend/progress.h"
#include "platform/frontend/tracefile.h"
#include "platform/frontend/videoframe.h"
#include "platform/registermodel.h"

class Capture : public FrameSink {
 public:
  ~Capture() override;
  // Opens the outputs the options ask for; false with a one-line message if one cannot be.
  bool open(const Options& options, std::string& error);
  // The sound file the board should write for the recording (the --wav file, or a temporary
  // one when a video with sound is recorded), or empty.
  const std::string& soundPath() const { return soundPath_; }
  void frameShown(long frame, const uint16_t* page) override;
  // Closes the outputs; a video with sound is muxed now that the sound file is complete.
  // False with a message if something could not be written.
  bool finish(std::string& error);

 private:
  void writeY4mFrame(const uint16_t* page);
  bool muxSound();

  std::vector<ScreenshotRequest> screenshots_;
  TraceFile trace_;
  FILE* video_ = nullptr;  // .y4m file, or the pipe into ffmpeg
  bool videoIsPipe_ = false;
  std::unique_ptr<VideoFrame> videoFrame_;
  Progress progress_;
  std::string record_, videoPath_, soundPath_;
  bool soundIsTemporary_ = false;
  // Where the sound goes in the recording: the sum, over the frames shown since the music
  // started, of each frame's time in the video less the music position its picture was drawn
  // at, in music-clock units (88,200 a second), and how many frames that is.
  int64_t soundLeadSum_ = 0;
  long soundLeadFrames_ = 0;
  long lastFrame_ = 0;
  std::string failure_;
};
