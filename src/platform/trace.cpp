/*
 * Writes a trace line as each frame is shown, hashing its picture on the calling thread. With no
 * file open, frames are ignored and closing succeeds.
 */
#include "platform/trace.h"

#include <cinttypes>

#include "platform/picture.h"
#include "script/demostate.h"
#include "script/timeline.h"

bool TraceFile::open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) error = "afterglow: cannot write the trace file '" + path + "'";
  return file_ != nullptr;
}

void TraceFile::frameShown(long frame, const uint16_t* page) {
  if (!file_) return;
  std::fprintf(file_, "%ld %" PRIu32 " %d %d %016" PRIx64 "\n", frame, timelinePosition(), demoState.part,
               demoState.cue, pictureHash(page));
}

bool TraceFile::close() {
  if (!file_) return true;
  // Buffered lines are written out here, so a full disk may show only now.
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  return ok;
}
