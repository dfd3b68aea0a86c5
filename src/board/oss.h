// The OSS requests the show sends to its sound device "/dev/dsp", their arguments, and what the
// PC boards' stand-in devices make of the two that shape the buffering.
#pragma once

#include <cstddef>

// Request numbers as the console's kernel defines them (<sys/soundcard.h>).
constexpr unsigned long SNDCTL_DSP_SPEED_REQUEST = 0xC0045002;
constexpr unsigned long SNDCTL_DSP_SETFMT_REQUEST = 0xC0045005;
constexpr unsigned long SNDCTL_DSP_STEREO_REQUEST = 0xC0045003;
constexpr unsigned long SNDCTL_DSP_SETFRAGMENT_REQUEST = 0xC004500A;
constexpr unsigned long SNDCTL_DSP_GETOSPACE_REQUEST = 0x8010500C;

constexpr int AUDIO_SPEED = 44'100;
constexpr int AUDIO_FORMAT_S16_LE = 16;
constexpr int AUDIO_FRAGMENTS = 0x0002000B;  // 2 fragments of 2^11 bytes
constexpr int OSS_FRAGMENT_BYTES = 2048;     // the fragment size the output-space record counts in

// The buffer a SETFRAGMENT argument asks for (count << 16 | log2 size): count << size, or the
// current size when the argument is out of range.
inline size_t ossFragmentBytes(int value, size_t current) {
  const int count = (value >> 16) & 0xFFFF;
  const int shift = value & 0xFFFF;
  return count >= 2 && shift >= 4 && shift <= 16 ? static_cast<size_t>(count) << shift : current;
}

// The GETOSPACE record (fragments free, fragments in all, fragment size, bytes free) of a buffer
// holding `queued` bytes.
inline void ossOutputSpace(int* value, size_t bufferBytes, size_t queued) {
  const int free = queued < bufferBytes ? static_cast<int>(bufferBytes - queued) : 0;
  value[0] = free / OSS_FRAGMENT_BYTES;
  value[1] = static_cast<int>(bufferBytes / OSS_FRAGMENT_BYTES);
  value[2] = OSS_FRAGMENT_BYTES;
  value[3] = free;
}
