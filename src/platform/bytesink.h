// Where a writer puts the bytes it makes (the lock-step sound device its WAV): an output file of
// the PC front end, seen only through this, so that the boards sharing the writer need no files.
#pragma once

#include <cstddef>

class ByteSink {
 public:
  virtual bool write(const void* data, size_t bytes) = 0;  // all bytes, or false
  // Rewrites bytes at an offset (a header completed at the end); false where it cannot seek.
  virtual bool writeAt(long offset, const void* data, size_t bytes) = 0;
  virtual bool seekable() const = 0;

 protected:
  ~ByteSink() = default;
};
