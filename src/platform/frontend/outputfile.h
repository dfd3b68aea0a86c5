// An output file of the PC front end (trace, WAV, video, screenshot). It is written under a
// temporary name in the same folder and renamed into place only when complete, so a stopped or
// failed run never leaves a half file under the user's name and never touches another file of
// the user's. A target that exists and is not a regular file (a terminal, a pipe, /dev/null) is
// written directly, and /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are written
// through a duplicate of that descriptor. Every write is checked; the first failure is kept as a one-line message
// naming the file and the reason.
#pragma once

#include <cstddef>
#include <string>

#include "platform/bytesink.h"

class OutputFile final : public ByteSink {
 public:
  OutputFile() = default;
  ~OutputFile();  // anything not committed is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the output for `path`; false with a one-line message (the file cannot be made there,
  // or `path` is a directory). The temporary name ends in `suffix` (ffmpeg reads the format
  // from it).
  bool open(const std::string& path, std::string& error, const std::string& suffix = "");
  // A scratch file of our own beside `path`, named to end in `suffix`; never renamed, removed by
  // discard or the destructor.
  bool openScratch(const std::string& path, const std::string& suffix, std::string& error);
  // Takes an open descriptor (the pipe into ffmpeg) as a direct output called `name`.
  void adopt(int fd, const std::string& name);

  bool isOpen() const { return fd_ >= 0; }
  // Written under a temporary name: a regular file, which can be read back.
  bool writesFile() const { return !temp_.empty(); }
  // All bytes, or false.
  bool write(const void* data, size_t bytes) override;
  // Rewrites bytes at an offset (a header completed at the end); false where the output cannot
  // seek (a pipe or terminal), which is not a failure.
  bool writeAt(long offset, const void* data, size_t bytes) override;
  bool seekable() const override;

  // Closes the file; a temporary one is renamed into place. False with the message of the first
  // failure, of this step or of an earlier write.
  bool commit(std::string& error);
  // Closes the file, removing a temporary or scratch one.
  void discard();
  // Closes the descriptor without renaming or removing (a scratch file handed to ffmpeg).
  bool close();

  const std::string& name() const { return name_; }  // the user's name for it
  const std::string& currentPath() const { return temp_.empty() ? name_ : temp_; }
  bool failed() const { return !failure_.empty(); }
  // A write gave way to a stop request: its reader took nothing (a stalled ffmpeg or pipe).
  bool gaveWay() const { return gaveWay_; }
  const std::string& failure() const { return failure_; }
  void fail(const std::string& message);  // keeps the first failure

 private:
  friend void removeUnfinishedOutputs();
  bool openTemp(const std::string& path, const std::string& folder, const std::string& target,
                const std::string& suffix, std::string& error);
  void take(int fd, const std::string& name, bool shared);
  void unlist();

  int fd_ = -1;
  std::string name_, temp_, target_;  // the user's name, where the bytes are now, where they go
  bool scratch_ = false;
  bool shared_ = false;  // a duplicate of a descriptor we were given (standard output)
  bool waits_ = false;   // a pipe, terminal or socket: writes wait with poll()
  bool gaveWay_ = false;
  long start_ = 0;  // where a shared descriptor stood: offsets for writeAt count from here
  std::string failure_;
  OutputFile* next_ = nullptr;  // the unfinished outputs, removed if the process exits midway
  OutputFile* prev_ = nullptr;
};

// "afterglow: cannot write 'NAME': REASON", the line every output failure prints.
std::string cannotWrite(const std::string& name, int error);

// Notes which descriptors the program was started with, before it opens any: only those may be
// named as outputs (/dev/stdout, /dev/fd/N), never one of the program's own (a window's).
void noteInheritedDescriptors();

// Removes the temporary files of every output not yet committed. For exit handlers: exit()
// called in the middle of the run (Xlib does, when the X server goes away).
void removeUnfinishedOutputs();

// True when a and b name the same existing file, or the same name in the same folder. Outputs
// that are not regular files (/dev/null) may be shared.
bool sameOutputFile(const std::string& a, const std::string& b);
