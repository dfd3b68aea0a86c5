// The generator's small synthesizer: voices written into a stereo mix with sends to a delay and
// a reverb. Times are in sample frames at 44,100 Hz (fractional), pitches in MIDI note numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace music {

constexpr double RATE = 44100.0;

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t frames = 0) : l(frames), r(frames) {}
  size_t size() const { return l.size(); }
};

// Which voices a mix takes: all, or for measuring the mix the lead alone or all but the lead.
enum class Stem { ALL, LEAD, REST };

// The frames [origin, origin + size) of the whole piece.
struct Mix {
  Stereo dry, delaySend, reverbSend;
  size_t origin;
  Stem stem;
  explicit Mix(size_t frames, size_t first = 0, Stem which = Stem::ALL)
      : dry(frames), delaySend(frames), reverbSend(frames), origin(first), stem(which) {}
};

// Where a voice goes: level, pan (-1 left .. 1 right) and its effect sends.
struct Route {
  double gain = 1.0, pan = 0.0, delay = 0.0, reverb = 0.0;
};

// Deterministic noise: the same sequence on every run and machine.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Drums and effects.
void kick(Mix& m, double at, double level);
void snare(Mix& m, double at, double level, uint32_t seed);
void clap(Mix& m, double at, double level, uint32_t seed);
void hat(Mix& m, double at, double level, bool open, uint32_t seed, double pan = 0.25);
void crash(Mix& m, double at, double level, uint32_t seed);
void riser(Mix& m, double at, double length, double level, uint32_t seed);
void boom(Mix& m, double at, double level);  // deep hit for the accents of quiet sections

// Pitched voices. `bright` is 0..1: how far the filter opens.
void bass(Mix& m, double at, double length, int note, double level, double bright, bool underKick = false);
void pad(Mix& m, double at, double length, const std::vector<int>& notes, double level, double bright);
void pluck(Mix& m, double at, double length, int note, double level, double bright, const Route& route);
void lead(Mix& m, double at, double length, int note, double level, double bright);
void stab(Mix& m, double at, const std::vector<int>& notes, double level);

// Effects and the master: delay and reverb returns, DC filter, loudness, limiter, 16-bit.
// `gain`, if given, receives the gain that brought the mix to its loudness.
std::vector<int16_t> master(Mix& m, double delayFrames, double targetLufs, double* gain = nullptr);
// The effects and a fixed gain, without the limiter (for the stems).
std::vector<int16_t> masterAtGain(Mix& m, double delayFrames, double gain);

// Integrated loudness (BS.1770, gated) of interleaved 16-bit stereo.
double loudnessLufs(const std::vector<int16_t>& samples);

}  // namespace music
