// The walk behind the whole-console run's sound check (soundcheck.cpp): explains each 8,192-byte
// buffer that reached the console's /dev/dsp against the reference samples (the PC's).
//
// The audio thread writes whole PCM buffers, pcm1, pcm2, pcm1, ... When the decoder side keeps
// up, they are exactly the reference. When it falls behind, the hand-over allows two things, and
// each is accepted only where the stand-in saw its cause at that music position:
//   - a buffer filled short: its first slots hold the next samples of the music, the rest keep
//     what that buffer held before; the ring ran dry at the position where the music stops (the
//     stand-in saw it hold less than a buffer there), or play was switched off there;
//   - a pair handed out in swapped order: the audio thread had taken pcm1 and both buffers were
//     empty (seen at the pair's first position), so the decoder filled pcm1 and then pcm2 while
//     the audio thread waited for pcm2. That is pcm2 first: a swap starts at an odd buffer.
// Anything else fails, with the buffer's number and what differed.
//
// From louderFrom on (VOL+ held), the console's samples are the reference's, taken at the start
// volume, at a volume that only rises through the volume's steps (even values to 254, then 255).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t NEVER_LOUDER = UINT32_MAX;
constexpr uint32_t NO_POSITION = UINT32_MAX;

// What the stand-in saw of the hand-over while the decoder side was playing, as music positions.
struct HandOverSeen {
  std::vector<uint32_t> lowRing;    // the ring held less than a buffer (sorted)
  std::vector<uint32_t> bothEmpty;  // both buffers were empty (sorted)
  uint32_t playStopped = NO_POSITION;
};

struct SoundWalk {
  size_t buffers = 0, full = 0, shortBuffers = 0, staleSlots = 0, swappedPairs = 0;
  size_t failed = 0;                               // buffers that nothing seen explains
  std::vector<std::string> reasons;                // the first few failures, each naming its buffer
  size_t music = 0;                                // the reference's samples walked over
  int32_t volume = 0;                              // the volume at the end
  std::vector<std::pair<size_t, int32_t>> levels;  // each new volume and the sample it was first seen at
};

SoundWalk walkSound(const std::vector<int16_t>& reference, const std::vector<int16_t>& console, uint32_t louderFrom,
                    const HandOverSeen& seen);
