// ffmpeg as an optional external program for the recordings, and ffprobe (which comes with it) to
// check what it wrote. They run in a process group of their own without the terminal's input: a
// Ctrl+C in the terminal reaches only Afterglow, which then ends the recording properly, and
// ffmpeg never stops to read keys.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/frontend/recordformat.h"

struct FfmpegRun {
  pid_t pid = -1;
  int input = -1;  // our end of the pipe into its stdin, when asked for
};

// Starts ffmpeg with the arguments (after the program name); false with a one-line message, which
// says when ffmpeg is not on PATH. `record` names the recording in the message.
bool startFfmpeg(const std::vector<std::string>& args, bool pipeInput, const std::string& record, FfmpegRun& run,
                 std::string& error);
// Closes the pipe, if still open, and waits for ffmpeg; true when it ended with status 0. A stop
// signal (SIGINT, SIGTERM, SIGHUP) that comes while it waits ends ffmpeg at once: false then.
bool waitFfmpeg(FfmpegRun& run);

// Ends ffmpeg at once (a recording that cannot be finished) and waits for it.
void killFfmpeg(FfmpegRun& run);

// What ffprobe finds in a finished recording: its video frames and whether it has sound.
struct RecordingContents {
  long videoFrames = 0;
  bool sound = false;
  std::string why;  // why it was not read back (PROBE_MISSING, PROBE_CANNOT_START)
};
enum ProbeResult {
  PROBE_READ,          // `found` holds what is in the file
  PROBE_UNREADABLE,    // ffprobe cannot read it as a video
  PROBE_STOPPED,       // a stop signal ended ffprobe
  PROBE_MISSING,       // no ffprobe on PATH
  PROBE_CANNOT_START,  // ffprobe is there but would not start
};
ProbeResult probeRecording(const std::string& path, RecordingContents& found);

// Without ffprobe: whether the file starts as its format's container does and is big enough to
// hold `frames` frames (every format stores a few bytes a frame at the least).
bool plausibleRecording(const std::string& path, const RecordFormat& format, long frames);
