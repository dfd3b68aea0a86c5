// One line of the frame trace: "frame position part cue hash\n", where position is the music
// clock of the frame's timeline step and hash the picture's FNV-1a 64 in 16 hex digits.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t TRACE_LINE_BYTES = 80;  // longer than any line, with its terminating zero

void formatTraceLine(char (&line)[TRACE_LINE_BYTES], long frame, uint32_t position, int part, int cue, uint64_t hash);
