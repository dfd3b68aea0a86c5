// ffmpeg as an optional external program for the recordings. It runs in a process group of its
// own without the terminal's input: a Ctrl+C in the terminal reaches only Afterglow, which then
// ends the recording properly, and ffmpeg never stops to read keys.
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
// Closes the pipe, if still open, and waits for ffmpeg; true when it ended with status 0.
bool waitFfmpeg(FfmpegRun& run);
