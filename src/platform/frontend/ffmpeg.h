// ffmpeg as an optional external program for the recordings, and ffprobe (which comes with it) to
// check what it wrote. They run in a process group of their own without the terminal's input: a
// Ctrl+C in the terminal reaches only Afterglow, which then ends the recording properly, and
// ffmpeg never stops to read keys.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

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

// What ffprobe finds in a finished recording: its video frames and whether it has sound. False
// when it cannot read the file as a video at all (or is stopped by a signal); `probed` is false
// when ffprobe itself is missing, and nothing is known.
struct RecordingContents {
  bool probed = false;
  long videoFrames = 0;
  bool sound = false;
};
bool probeRecording(const std::string& path, RecordingContents& found);
