// A small client of QEMU's machine protocol (QMP) over a Unix socket: the stand-in starts, stops
// and resets the emulated co-processor with it and reads its registers.
#pragma once

#include <string>

class Qmp {
 public:
  // Connects (retrying for up to five seconds while QEMU starts) and leaves negotiation mode.
  bool connect(const std::string& socketPath);
  // Runs one command ("cont", "stop", ...); true when QEMU answers with a return value.
  bool run(const char* command);
  // A monitor command's text ("info registers"); empty if it failed.
  std::string human(const char* commandLine);
  ~Qmp();

 private:
  bool send(const std::string& line);
  std::string reply();  // the next line that is not an event
  int fd_ = -1;
  std::string pending_;
};
