// The emulation test's stand-in for the main processor: it plays the main side (set-up, stream
// loading, play, a restart) and the audio thread's part (full PCM buffers taken in strict turn)
// against the decoder side, through the music block only. The same source runs in the
// firmware's emulation build, in its idle loop, and natively against the PC decoder side, so the
// two hand out the same samples if and only if the two decoder sides do.
#pragma once

#include <cstddef>
#include <cstdint>

// What the driver does: load the stream, play firstSamples samples of it, then load its first
// restartBytes bytes (a restart) and play restartSamples more. Placed in the emulated machine's
// memory by the test, so little-endian words only.
struct DriveScript {
  uint32_t magic;  // DRIVE_SCRIPT_MAGIC
  uint32_t streamAddress;
  uint32_t streamBytes;
  uint32_t restartBytes;
  int32_t volume;
  uint32_t firstSamples;
  uint32_t restartSamples;
  char output[52];  // the file the emulated build writes the samples to (host path)
};
constexpr uint32_t DRIVE_SCRIPT_MAGIC = 0x57464741;  // "AGFW"
static_assert(sizeof(DriveScript) == 80);

// Where the emulated build finds its script and the stream: just past the window.
constexpr uint32_t EMULATION_SCRIPT_ADDRESS = 0x1000000;
constexpr uint32_t EMULATION_STREAM_ADDRESS = 0x1001000;

struct Drive {
  const DriveScript* script;
  const uint8_t* stream;
  // Each full buffer taken, in order, and the music clock at the end.
  void (*take)(const int16_t* pcm, size_t samples);
  int phase;
  int nextBuffer;
  uint32_t taken;
  uint32_t idleTurns;  // turns in a row with nothing to take: a decoder side that has stalled
};

// One turn of the driver, run whenever the decoder side is idle. False once the script is done,
// or once the decoder side has handed out nothing for a long run of turns (the samples taken
// are then short, which the test reports).
bool driveStep(Drive& d);

// Runs the decoder side and the driver in turn until the script is done (the native reference;
// the firmware's own loop does the same with the driver in its idle hook).
void driveToEnd(Drive& d, bool (*decoderStep)());
