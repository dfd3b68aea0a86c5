// The trace: one line per displayed frame, "frame position part cue hash", with the music clock
// the frame's timeline step ran on and the picture's hash. Every headless build writes it the
// same way, so traces compare line for line.
// Hashing a picture costs more than drawing most frames, so where the C++ library has threads the
// hashes are made on worker threads from copies of the pictures, and the lines are written in
// order as their hashes arrive. Without threads (the console) each line is hashed and written at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/registermodel.h"

class TraceFile : public FrameSink {
 public:
  TraceFile();
  ~TraceFile() override;
  // False with a one-line message if the file cannot be written.
  bool open(const std::string& path, std::string& error);
  bool isOpen() const { return file_ != nullptr; }
  // The line of one displayed frame; page may be null (a black picture).
  void frameShown(long frame, const uint16_t* page) override;
  // Writes the remaining lines and closes the file; false if something could not be written.
  bool close();

 private:
  struct Workers;
  FILE* file_ = nullptr;
  std::unique_ptr<Workers> workers_;
};
