// The trace file: one line per displayed frame, `frame position part cue hash`, in frame order.
// Hashing a picture costs more than drawing most frames, so where the C++ library has threads the
// hashes are made on worker threads from copies of the pictures, and the lines are written in
// order as their hashes arrive. Without threads each line is hashed and written at once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

class TraceFile {
 public:
  TraceFile();
  ~TraceFile();
  bool open(const char* path);  // false if the file cannot be written
  bool isOpen() const { return file_ != nullptr; }
  // The line of one displayed frame; page may be null (a black picture).
  void add(long frame, uint32_t position, int part, int cue, const uint16_t* page);
  // The same for the frame just shown, with the position, part and cue its timeline step left.
  void addShown(long frame, const uint16_t* page);
  // Writes the remaining lines and closes the file; false if something could not be written.
  bool close();

 private:
  struct Workers;
  FILE* file_ = nullptr;
  std::unique_ptr<Workers> workers_;
};
