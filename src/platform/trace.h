// The trace: one line per displayed frame, "frame position part cue hash", with the music clock
// the frame's timeline step ran on and the picture's hash. Every headless build writes it the
// same way, so traces compare line for line.
#pragma once

#include <cstdio>
#include <string>

#include "platform/registermodel.h"

class TraceFile : public FrameSink {
 public:
  ~TraceFile() override { close(); }
  // False with a one-line message if the file cannot be written.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  void frameShown(long frame, const uint16_t* page) override;
  bool close();  // false if the file could not be written completely

 private:
  FILE* file_ = nullptr;
};
