// The trace file: one line per displayed frame, `frame position part cue hash`, in frame order.
// Hashing a picture costs more than drawing most frames, so where the C++ library has threads the
// hashes are made on worker threads from copies of the pictures, and the lines are written in
// order as their hashes arrive. Without threads each line is hashed and written at once.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/bytesink.h"
#include "platform/stdiosink.h"

class TraceFile {
 public:
  TraceFile();
  ~TraceFile();
  // Lines go to `out` (the PC front end's output file, which checks and finishes it); not owned.
  void attach(ByteSink* out);
  // Lines go to a file of its own (the console's twin); false if it cannot be written.
  bool open(const char* path);
  bool isOpen() const { return sink_ != nullptr; }
  // The line of one displayed frame; page may be null (a black picture). A line that cannot be
  // written asks the run to stop (requestStop).
  void add(long frame, uint32_t position, int part, int cue, const uint16_t* page);
  // The same for the frame just shown, with the position, part and cue its timeline step left.
  void addShown(long frame, const uint16_t* page);
  // Writes the remaining lines.
  void finish();
  // finish, and closes a file of its own; false if something could not be written.
  bool close();

 private:
  struct Workers;
  ByteSink* sink_ = nullptr;
  std::unique_ptr<StdioSink> own_;
  std::unique_ptr<Workers> workers_;
};
