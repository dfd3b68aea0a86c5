// A ByteSink over a stdio file, for the boards without the PC front end's output files (the
// console's headless twin writes its trace and WAV through it).
#pragma once

#include <cstdio>

#include "platform/bytesink.h"

class StdioSink final : public ByteSink {
 public:
  ~StdioSink() { close(); }
  bool open(const char* path) {
    close();
    ok_ = true;
    file_ = std::fopen(path, "wb");
    return file_ != nullptr;
  }
  bool write(const void* data, size_t bytes) override {
    ok_ = ok_ && file_ && std::fwrite(data, 1, bytes, file_) == bytes;
    return ok_;
  }
  bool writeAt(long offset, const void* data, size_t bytes) override {
    if (!file_ || std::fseek(file_, offset, SEEK_SET) != 0) return false;
    const bool written = write(data, bytes);
    std::fseek(file_, 0, SEEK_END);
    return written;
  }
  bool seekable() const override { return file_ && std::ftell(file_) >= 0; }
  // False if something could not be written.
  bool close() {
    if (!file_) return ok_;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && ok_;
  }

 private:
  FILE* file_ = nullptr;
  bool ok_ = true;
};
