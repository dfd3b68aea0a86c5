// The voices: oscillators (band-limited saw and square), state-variable filters, envelopes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "synth.h"

namespace music {

namespace {

constexpr double PI = std::numbers::pi;

// Equal temperament counted from note 69 at 440 Hz, so note 57 gives 220 Hz. The argument is a
// double so that voices can detune by fractions of a semitone: adding 0.1 raises the pitch by 10
// cents.
double noteHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Zavalishin's state-variable filter (trapezoidal): low, band and high pass from one state.
struct Svf {
  // The two integrator states live on through tune(), so a voice can move the cutoff in mid-note
  // without restarting the filter. The coefficients start at zero, so tune() has to come before
  // the first run().
  double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
  void tune(double hz, double q) {
    // tan() runs off to infinity at half the sample rate, so the cutoff stops at 0.45 of the rate;
    // the lower bound keeps it above zero.
    hz = std::clamp(hz, 10.0, RATE * 0.45);
    const double g = std::tan(PI * hz / RATE);
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  double lp, bp, hp;
  void run(double x) {
    // The trapezoidal step feeds the output back into its own input; a1 to a3 hold that equation
    // already solved, so no iteration or one-frame delay is needed. v1 and v2 must both be
    // computed from the old states before either state is overwritten.
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lp = v2;
    bp = v1;
    hp = x - k * v1 - v2;
  }
};

// Smooths the jump of a waveform at its wrap, given the phase t in 0..1 and the step dt per frame.
// The correction runs from 0 down to -1 just after the wrap and up to +1 just before it, and is
// zero more than one step away. The two windows stay apart only while dt is below 0.5.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

struct Saw {
  double phase = 0, dt = 0;
  void set(double hz) { dt = hz / RATE; }
  double next() {
    // At phase 0 the raw ramp gives -1 and the correction is -1, so the output is 0, the middle of
    // the jump from +1 to -1.
    const double v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    return v;
  }
};

struct Square {
  double phase = 0, dt = 0;
  void set(double hz) { dt = hz / RATE; }
  double next() {
    // Two edges need smoothing: the rising one at phase 0 takes the correction with a plus, the
    // falling one at phase 0.5 with a minus, read from a phase shifted by half a cycle.
    double v = phase < 0.5 ? 1.0 : -1.0;
    v += polyBlep(phase, dt);
    double p2 = phase + 0.5;
    if (p2 >= 1.0) p2 -= 1.0;
    v -= polyBlep(p2, dt);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    return v;
  }
};

// exp(-rate * t) stepped one frame at a time.
struct Decay {
  // next() returns the value before stepping it, so the first frame gets exactly 1.0. Call it once
  // a frame: a skipped or doubled call changes the decay time.
  double value = 1.0, factor;
  explicit Decay(double rate) : factor(std::exp(-rate / RATE)) {}
  double next() {
    const double v = value;
    value *= factor;
    return v;
  }
};

// Attack, hold at 1, then release; times in frames.
double envAR(double t, double attack, double length, double release) {
  // `length` counts from the note's start and includes the attack; the release comes after it, so
  // callers render length + release frames. The release is a squared ramp, down to 0.25 at its
  // halfway point.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < length) return 1.0;
  const double r = (t - length) / release;
  return r >= 1.0 ? 0.0 : (1.0 - r) * (1.0 - r);
}

// A route turned into the gains of each output: constant-power pan, then the sends.
struct Placed {
  double l, r, delay, reverb;
  bool lead;  // the lead voice (for the stems)
};
Placed place(const Route& route, bool lead = false) {
  // Pan runs from -1 to 1; outside that a square root would go negative. The centre gives both
  // sides a gain of 1 and a hard pan gives one side 1.414, so the summed power stays the same.
  const double pl = std::sqrt(1.0 - route.pan), pr = std::sqrt(1.0 + route.pan);
  return {route.gain * pl, route.gain * pr, route.delay, route.reverb, lead};
}

// The one way from the voices into the mix: i is a frame of the whole score, and frames outside
// this mix's window are dropped. Samples are added, so voices overlap freely.
void put(Mix& m, size_t i, double left, double right, const Placed& p) {
  // The origin test has to come first, because the unsigned subtraction would wrap for an earlier
  // frame.
  if (i < m.origin || i - m.origin >= m.dry.size()) return;
  // A stem mix drops the other stem's samples only here, after the voice has been computed, so the
  // score runs the same calls and draws the same seeds for each stem.
  if (m.stem != Stem::ALL && p.lead != (m.stem == Stem::LEAD)) return;
  i -= m.origin;
  // The sends are taken after gain and pan. A sample of 1.0 with a left gain of 0.5 and a delay of
  // 0.3 adds 0.5 to the dry left side and 0.15 to the delay send.
  const double l = left * p.l, r = right * p.r;
  m.dry.l[i] += static_cast<float>(l);
  m.dry.r[i] += static_cast<float>(r);
  if (p.delay > 0) {
    m.delaySend.l[i] += static_cast<float>(l * p.delay);
    m.delaySend.r[i] += static_cast<float>(r * p.delay);
  }
  if (p.reverb > 0) {
    m.reverbSend.l[i] += static_cast<float>(l * p.reverb);
    m.reverbSend.r[i] += static_cast<float>(r * p.reverb);
  }
}

// Negative times start at frame 0, as a negative value cast to size_t would not be a usable index.
size_t startFrame(double at) { return at <= 0 ? 0 : static_cast<size_t>(std::llround(at)); }

}  // namespace

void kick(Mix& m, double at, double level) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(0.32 * RATE);
  double phase = 0;
  const Placed route = place(Route{0.65 * level, 0.0, 0.0, 0.05});  // no louder than the bass
  Decay sweep(30.0), body(12.0), click(300.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    // The pitch falls from 192 Hz towards 52 Hz and is near 104 Hz after 33 ms. Because it moves,
    // the phase is summed frame by frame instead of computed from t.
    const double hz = 52.0 + 140.0 * sweep.next();
    phase += hz / RATE;
    if (phase >= 1.0) phase -= 1.0;
    // A short body, so the low end does not pile up under the bass; it fades out before its end.
    const double amp =
        body.next() * std::min(1.0, t * 2000.0) * std::min(1.0, static_cast<double>(n - i) / (0.04 * RATE));
    double v = std::sin(2 * PI * phase) * amp;
    const double c = click.next();
    if (c > 1e-4) v += 0.4 * c * std::sin(2 * PI * 2600.0 * t);  // the click, in the presence range
    // Soft saturation, scaled so that an input of 1 still gives 1; body and click together may go
    // slightly above it.
    v = std::tanh(1.6 * v) / std::tanh(1.6);
    put(m, s + i, v, v, route);
  }
}

void boom(Mix& m, double at, double level) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(1.4 * RATE);
  double phase = 0;
  const Placed route = place(Route{level, 0.0, 0.0, 0.25});
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    phase += (38.0 + 70.0 * std::exp(-t * 12.0)) / RATE;
    const double v = std::sin(2 * PI * phase) * std::exp(-t * 2.6) * std::min(1.0, t * 800.0);
    put(m, s + i, v, v, route);
  }
}

void snare(Mix& m, double at, double level, uint32_t seed) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(0.3 * RATE);
  Noise noise(seed);
  Svf f;
  f.tune(2600.0, 0.8);
  const Placed route = place(Route{level, 0.05, 0.0, 0.22});
  Decay tone(30.0), rattle(16.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    f.run(noise.next());
    const double body = std::sin(2 * PI * 185.0 * t) * tone.next();
    // The rattle decays more slowly than the 185 Hz tone, so the hit starts with body and ends as
    // noise. The last factor is a ramp of a third of a millisecond against a click at the start.
    const double v = (0.9 * (f.bp + 0.4 * f.hp) * rattle.next() + 0.6 * body) * std::min(1.0, t * 3000.0);
    put(m, s + i, v, v, route);
  }
}

void clap(Mix& m, double at, double level, uint32_t seed) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(0.35 * RATE);
  Noise noise(seed);
  Svf f;
  f.tune(1400.0, 1.2);
  const Placed route = place(Route{level, -0.05, 0.0, 0.3});
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    f.run(noise.next());
    // Three quick bursts, then the tail.
    double env = std::exp(-t * 18.0);
    // The bursts start 11 ms apart, and each has fallen to about 14% when the next begins, which
    // keeps them audible as separate hits.
    for (double b : {0.0, 0.011, 0.022}) {
      if (t >= b) env += 0.8 * std::exp(-(t - b) * 180.0);
    }
    const double v = f.bp * env * 1.4;
    put(m, s + i, v, v, route);
  }
}

void hat(Mix& m, double at, double level, bool open, uint32_t seed, double pan) {
  const size_t s = startFrame(at);
  const double decay = open ? 9.0 : 55.0;
  // Length and decay are chosen together: by the last frame the envelope is below 2% open and
  // below 1% closed, so the end needs no fade.
  const size_t n = static_cast<size_t>((open ? 0.45 : 0.09) * RATE);
  Noise noise(seed);
  Svf f;
  f.tune(7600.0, 0.7);
  const Placed route = place(Route{level, pan, 0.1, 0.08});
  Decay env(decay);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    f.run(noise.next());
    const double v = f.hp * env.next() * std::min(1.0, t * 5000.0);
    put(m, s + i, v, v, route);
  }
}

void crash(Mix& m, double at, double level, uint32_t seed) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(2.6 * RATE);
  // A second seed derived from the first gives each side its own noise, which makes the crash
  // wide; unsigned overflow here simply wraps.
  Noise nl(seed), nr(seed * 7919u + 13u);
  Svf fl, fr;
  fl.tune(5200.0, 0.6);
  fr.tune(5600.0, 0.6);
  const Placed route = place(Route{level, 0.0, 0.0, 0.3});
  Decay slow(1.6), fast(9.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    fl.run(nl.next());
    fr.run(nr.next());
    const double fadeOut = std::min(1.0, static_cast<double>(n - i) / (0.3 * RATE));  // no cut-off at its end
    const double env = (0.6 * slow.next() + 0.4 * fast.next()) * std::min(1.0, t * 4000.0) * fadeOut;
    put(m, s + i, fl.hp * env, fr.hp * env, route);
  }
}

void riser(Mix& m, double at, double length, double level, uint32_t seed) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(length);
  Noise noise(seed);
  Svf f;
  Saw a, b;
  const Placed route = place(Route{level, 0.0, 0.25, 0.35});
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / length;  // 0..1
    // Pitch and cutoff are updated every 16 frames to save the costly pow() and tan(). Frame 0 is
    // included, so everything is tuned before its first use.
    if (i % 16 == 0) {
      // The cutoff rises by equal ratios, 300 Hz to 9,000 Hz with about 1,640 Hz halfway, while
      // the saws climb two octaves from note 45 to 69.
      f.tune(300.0 * std::pow(30.0, x), 2.5);
      a.set(noteHz(45 + 24 * x));
      b.set(noteHz(45.1 + 24 * x));
    }
    f.run(noise.next());
    // The level peaks at the very end and there is no release, so the sound stops at its loudest.
    const double env = x * x;
    const double v = (f.bp * 0.9 + 0.12 * (a.next() + b.next())) * env;
    put(m, s + i, v, v, route);
  }
}

void bass(Mix& m, double at, double length, int note, double level, double bright, bool underKick) {
  const size_t s = startFrame(at);
  const double release = 0.03 * RATE;
  const size_t n = static_cast<size_t>(length + release);
  Saw a, b;
  Square sub;
  a.set(noteHz(note));
  b.set(noteHz(note + 0.08));
  sub.set(noteHz(note - 12));
  Svf f;
  const Placed route = place(Route{level, 0.0, 0.0, 0.02});
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    // With bright at 0.5 the cutoff starts at 1,420 Hz and settles at 270 Hz, which gives each
    // note its plucked front.
    if (i % 16 == 0) f.tune(120.0 + (250.0 + 1800.0 * bright) * std::exp(-t * 12.0) + 300.0 * bright, 1.3);
    f.run(0.5 * (a.next() + b.next()) + 0.15 * sub.next());
    // Under a kick the bass gives way and swells back over about 60 ms, as if side-chained, so
    // that the two do not peak together.
    const double duck = underKick ? 1.0 - 0.75 * std::exp(-t / 0.03) : 1.0;
    const double v = f.lp * envAR(static_cast<double>(i), 0.002 * RATE, length, release) * duck;
    put(m, s + i, v, v, route);
  }
}

void pad(Mix& m, double at, double length, const std::vector<int>& notes, double level, double bright) {
  const size_t s = startFrame(at);
  // The attack is capped at 40% of the length so that short string notes still reach full level: a
  // one-second note takes 0.4 s, not 0.6 s. The long release overlaps the next chord.
  const double attack = std::min(0.6 * RATE, length * 0.4), release = 0.9 * RATE;
  const size_t n = static_cast<size_t>(length + release);
  // Three detuned saws a note and side, spread across the stereo field.
  std::vector<Saw> oscL(notes.size() * 3), oscR(notes.size() * 3);
  const double detune[3] = {-0.12, 0.0, 0.13};
  for (size_t k = 0; k < notes.size(); ++k) {
    for (int d = 0; d < 3; ++d) {
      oscL[k * 3 + d].set(noteHz(notes[k] + detune[d]));
      // The detuning is mirrored and slightly narrower on the right, so the two sides never carry
      // the same set of pitches.
      oscR[k * 3 + d].set(noteHz(notes[k] - detune[d] * 0.9));
      // Only the fractional part is kept, since Saw expects a phase in 0..1: the ninth left saw
      // gets 1.04 - 1 = 0.04.
      oscL[k * 3 + d].phase = 0.13 * (k * 3 + d) - std::floor(0.13 * (k * 3 + d));
      oscR[k * 3 + d].phase = 0.37 * (k * 3 + d) - std::floor(0.37 * (k * 3 + d));
    }
  }
  Svf fl, fr;
  // Detuned saws add up roughly by power, so dividing by the root of their number keeps a
  // four-note chord (12 saws) and a single string note (3 saws) at similar loudness. The list
  // needs at least one note.
  const Placed route = place(Route{level / std::sqrt(static_cast<double>(notes.size()) * 3.0), 0.0, 0.1, 0.35});
  for (size_t i = 0; i < n; ++i) {
    if (i % 32 == 0) {
      const double t = i / RATE;
      const double cutoff = 500.0 + 2400.0 * bright + 250.0 * std::sin(2 * PI * 0.23 * t);
      fl.tune(cutoff, 0.9);
      fr.tune(cutoff * 1.04, 0.9);
    }
    double l = 0, r = 0;
    for (auto& o : oscL) l += o.next();
    for (auto& o : oscR) r += o.next();
    fl.run(l);
    fr.run(r);
    const double env = envAR(static_cast<double>(i), attack, length, release);
    put(m, s + i, fl.lp * env, fr.lp * env, route);
  }
}

void pluck(Mix& m, double at, double length, int note, double level, double bright, const Route& where) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(length + 0.25 * RATE);
  Saw a;
  Square b;
  a.set(noteHz(note));
  b.set(noteHz(note + 12.03));
  Svf f;
  Route scaled = where;
  // The level multiplies the caller's own gain, and the sends scale with it.
  scaled.gain *= level;
  const Placed route = place(scaled);
  Decay env(9.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    if (i % 16 == 0) f.tune(400.0 + (1500.0 + 4500.0 * bright) * std::exp(-t * 22.0), 1.6);
    f.run(0.7 * a.next() + 0.3 * b.next());
    const double v = f.lp * env.next() * std::min(1.0, t * 1500.0);
    put(m, s + i, v, v, route);
  }
}

void lead(Mix& m, double at, double length, int note, double level, double bright) {
  const size_t s = startFrame(at);
  const double release = 0.12 * RATE;
  const size_t n = static_cast<size_t>(length + release);
  // Two detuned saws, one a side, a square an octave below for body and a saw an octave above
  // for presence (2-5 kHz), through filters bright enough to carry over the mix.
  Saw a, b, up;
  Square c;
  Svf fl, fr;
  // The `true` marks this voice as the lead for put(); no other voice here sets it, so strings
  // played through pad() land in the rest stem.
  const Placed route = place(Route{level, 0.0, 0.3, 0.25}, true);
  const double hz = noteHz(note);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    if (i % 16 == 0) {
      // Vibrato of 0.4% (about 7 cents) at 5.5 Hz that fades in over the first third of a second,
      // so short notes stay nearly straight.
      const double vib = 1.0 + 0.004 * std::sin(2 * PI * 5.5 * t) * std::min(1.0, t * 3.0);
      a.set(hz * vib * 1.003);
      b.set(hz * vib * 0.997);
      c.set(hz * vib * 0.5);
      up.set(hz * vib * 2.0);
      const double cutoff = 1200.0 + 4200.0 * bright * (0.6 + 0.4 * std::exp(-t * 6.0));
      fl.tune(cutoff, 1.2);
      fr.tune(cutoff, 1.2);
    }
    // Computed once for both sides, because each next() advances its oscillator; a second call per
    // frame would double the pitch.
    const double common = 0.15 * c.next() + 0.18 * up.next();
    fl.run(0.7 * a.next() + common);
    fr.run(0.7 * b.next() + common);
    const double env = envAR(static_cast<double>(i), 0.01 * RATE, length, release);
    put(m, s + i, fl.lp * env, fr.lp * env, route);
  }
}

void stab(Mix& m, double at, const std::vector<int>& notes, double level) {
  const size_t s = startFrame(at);
  const size_t n = static_cast<size_t>(0.5 * RATE);
  std::vector<Saw> osc(notes.size() * 2);
  for (size_t k = 0; k < notes.size(); ++k) {
    osc[2 * k].set(noteHz(notes[k] + 0.1));
    osc[2 * k + 1].set(noteHz(notes[k] - 0.1));
  }
  // Spread phases: saws that all start together make one sharp spike, not a chord.
  for (size_t k = 0; k < osc.size(); ++k) osc[k].phase = 0.29 * k - std::floor(0.29 * k);
  Svf f;
  const Placed route = place(Route{level / std::sqrt(static_cast<double>(osc.size())), 0.0, 0.3, 0.4});
  Decay env(7.0);
  for (size_t i = 0; i < n; ++i) {
    const double t = i / RATE;
    if (i % 16 == 0) f.tune(600.0 + 5000.0 * std::exp(-t * 10.0), 1.4);
    double v = 0;
    for (auto& o : osc) v += o.next();
    f.run(v);
    // Read once into a variable, as calling next() for each side would step the decay twice a
    // frame.
    const double e = env.next();
    put(m, s + i, f.lp * e, f.lp * e, route);
  }
}

}  // namespace music
