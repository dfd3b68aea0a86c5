// The trace file: one line per displayed frame, `frame position part cue hash`, in frame order.
// Hashing a picture costs more than drawing most frames, so where the C++ library has threads the
// hashes are made on worker threads from copies of the pictures, and the lines are written in
// order as their hashes arrive. Without threads each line is hashed and written at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/frontend/outputfile.h"

class TraceFile {
 public:
  TraceFile();
  ~TraceFile();
  bool open(const std::string& path, std::string& error);  // false with a one-line message
  bool isOpen() const { return file_.isOpen(); }
  // The line of one displayed frame; page may be null (a black picture). A line that cannot be
  // written asks the run to stop (requestStop); the output keeps the reason.
  void add(long frame, uint32_t position, int part, int cue, const uint16_t* page);
  // The same for the frame just shown, with the position, part and cue its timeline step left.
  void addShown(long frame, const uint16_t* page);
  // Writes the remaining lines; the output is then complete, for its owner to commit.
  void finish();
  OutputFile& output() { return file_; }

 private:
  struct Workers;
  OutputFile file_;
  std::unique_ptr<Workers> workers_;
};
