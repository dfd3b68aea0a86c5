// The walk behind the whole-console run's sound check (soundcheck.cpp): explains each 8,192-byte
// buffer that reached the console's /dev/dsp against the PC's samples.
//
// The audio thread writes whole PCM buffers, pcm1, pcm2, pcm1, ... When the decoder side keeps
// up, they are exactly the PC's samples. When it falls behind, the hand-over allows two things,
// and only these are accepted: a buffer filled short (its first slots hold the next samples of
// the music, the rest keep what that buffer held before), and a pair handed out in swapped order
// (the decoder filled both while the audio thread waited for the second). Anything else is
// counted as unexplained, as if it had stood for a whole buffer of the music.
//
// From louderFrom on (VOL+ held), the console's samples are the PC's, taken at the start volume,
// at a volume that only rises through the volume's steps (even values to 254, then 255).
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct SoundWalk {
  size_t buffers = 0, full = 0, shortBuffers = 0, staleSlots = 0, swappedPairs = 0, unexplained = 0;
  long firstUnexplained = -1;                      // buffer index
  size_t music = 0;                                // the PC's samples walked over
  size_t beyond = 0;                               // samples after the PC's end, not compared
  int32_t volume = 0;                              // the volume at the end
  std::vector<std::pair<size_t, int32_t>> levels;  // each new volume and the sample it was first seen at
};

constexpr uint32_t NEVER_LOUDER = UINT32_MAX;

SoundWalk walkSound(const std::vector<int16_t>& pc, const std::vector<int16_t>& console, uint32_t louderFrom);
