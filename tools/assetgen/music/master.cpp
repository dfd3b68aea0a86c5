// The effects and the master: ping-pong delay, a Schroeder-Moorer reverb, DC removal, loudness
// to the target, a look-ahead peak limiter and rounding to 16 bits.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "synth.h"

namespace music {

namespace {

// Second-order filter, direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Biquad highPass(double hz, double q) {
  const double w = 2 * std::numbers::pi * hz / RATE, c = std::cos(w), a = std::sin(w) / (2 * q);
  const double a0 = 1 + a;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - a) / a0};
}

// The K-weighting pre-filter's high shelf (BS.1770), made for 44.1 kHz.
Biquad kShelf() {
  const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / RATE);
  const double vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad kHighPass() {
  const double f0 = 38.13547087602444, q = 0.5003270373238773;
  const double k = std::tan(std::numbers::pi * f0 / RATE);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0 / a0, -2.0 / a0, 1.0 / a0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

struct Comb {
  std::vector<float> buf;
  size_t at = 0;
  float store = 0;
  explicit Comb(size_t n) : buf(n) {}
  float run(float x, float feedback, float damp) {
    const float y = buf[at];
    store = y * (1 - damp) + store * damp;
    buf[at] = x + store * feedback;
    if (++at == buf.size()) at = 0;
    return y;
  }
};

struct Allpass {
  std::vector<float> buf;
  size_t at = 0;
  explicit Allpass(size_t n) : buf(n) {}
  float run(float x) {
    const float b = buf[at];
    buf[at] = x + b * 0.5f;
    if (++at == buf.size()) at = 0;
    return b - x;
  }
};

// One side of the reverb (the right side's delays are a little longer, for width).
void reverbSide(const Stereo& in, std::vector<float>& out, size_t spread) {
  const size_t combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const size_t passes[4] = {556, 441, 341, 225};
  std::vector<Comb> c;
  std::vector<Allpass> a;
  for (size_t n : combs) c.emplace_back(n + spread);
  for (size_t n : passes) a.emplace_back(n + spread);
  Biquad low = highPass(220.0, 0.707);  // no reverb under the bass: the low end stays dry and tight
  for (size_t i = 0; i < in.size(); ++i) {
    const float v = static_cast<float>(low.run((in.l[i] + in.r[i]) * 0.5 * 0.03));
    float s = 0;
    for (Comb& comb : c) s += comb.run(v, 0.86f, 0.25f);
    for (Allpass& pass : a) s = pass.run(s);
    out[i] = s;
  }
}

// Ping-pong delay: the input goes into the left line, each echo crosses to the other side,
// darker each time round.
void delay(const Stereo& in, Stereo& out, double frames) {
  const size_t d = static_cast<size_t>(std::llround(frames)), n = in.size();
  std::vector<double> lineL(n), lineR(n);
  double lpL = 0, lpR = 0;
  for (size_t i = 0; i < n; ++i) {
    lpL += 0.35 * ((i >= d ? lineL[i - d] : 0.0) - lpL);
    lpR += 0.35 * ((i >= d ? lineR[i - d] : 0.0) - lpR);
    lineL[i] = 0.5 * (in.l[i] + in.r[i]) + 0.45 * lpR;
    lineR[i] = 0.45 * lpL;
    out.l[i] += static_cast<float>(lpL);
    out.r[i] += static_cast<float>(lpR);
  }
}

double loudness(const std::vector<double>& l, const std::vector<double>& r) {
  Biquad sl = kShelf(), sr = kShelf(), hl = kHighPass(), hr = kHighPass();
  const size_t block = static_cast<size_t>(0.4 * RATE), hop = block / 4;
  std::vector<double> energy(l.size() / hop + 1, 0.0);
  for (size_t i = 0; i < l.size(); ++i) {
    const double a = hl.run(sl.run(l[i])), b = hr.run(sr.run(r[i]));
    energy[i / hop] += a * a + b * b;
  }
  std::vector<double> blocks;
  for (size_t k = 0; k + 4 <= energy.size() && (k + 4) * hop <= l.size(); ++k) {
    const double z = (energy[k] + energy[k + 1] + energy[k + 2] + energy[k + 3]) / block;
    blocks.push_back(z);
  }
  auto lufs = [](double z) { return -0.691 + 10.0 * std::log10(std::max(z, 1e-12)); };
  double sum = 0;
  size_t count = 0;
  for (double z : blocks) {
    if (lufs(z) > -70.0) sum += z, ++count;
  }
  if (!count) return -70.0;
  const double relative = lufs(sum / count) - 10.0;
  sum = 0;
  count = 0;
  for (double z : blocks) {
    if (lufs(z) > -70.0 && lufs(z) > relative) sum += z, ++count;
  }
  return count ? lufs(sum / count) : -70.0;
}

// Look-ahead limiter: the gain reaches what the loudest peak of the next 3 ms needs before it
// arrives, and recovers slowly afterwards.
void limit(std::vector<double>& l, std::vector<double>& r, double ceiling) {
  const size_t n = l.size(), ahead = static_cast<size_t>(0.003 * RATE);
  std::vector<double> need(n);
  for (size_t i = 0; i < n; ++i) {
    const double p = std::max(std::fabs(l[i]), std::fabs(r[i]));
    need[i] = p > ceiling ? ceiling / p : 1.0;
  }
  // Minimum over the look-ahead window (a simple sliding minimum, backwards).
  std::vector<double> target(n);
  std::vector<size_t> dq;
  size_t head = 0;
  for (size_t j = n; j-- > 0;) {
    while (dq.size() > head && need[dq.back()] >= need[j]) dq.pop_back();
    dq.push_back(j);
    while (dq[head] > j + ahead) ++head;
    target[j] = need[dq[head]];
  }
  double gain = 1.0;
  const double attack = 1.0 / ahead, release = 1.0 - std::exp(-1.0 / (0.08 * RATE));
  for (size_t i = 0; i < n; ++i) {
    const double t = target[i];
    gain = t < gain ? std::max(t, gain - attack) : gain + (t - gain) * release;
    if (gain > 1.0) gain = 1.0;
    // The gain ramps down over the look-ahead, so it is at its mark when the peak comes.
    const double g = std::min(gain, need[i]);
    l[i] *= g;
    r[i] *= g;
  }
}

}  // namespace

double loudnessLufs(const std::vector<int16_t>& samples) {
  std::vector<double> l(samples.size() / 2), r(samples.size() / 2);
  for (size_t i = 0; i < l.size(); ++i) {
    l[i] = samples[2 * i] / 32768.0;
    r[i] = samples[2 * i + 1] / 32768.0;
  }
  return loudness(l, r);
}

namespace {

// The dry mix with the delay's and the reverb's returns, DC removed.
void mixDown(Mix& m, double delayFrames, std::vector<double>& l, std::vector<double>& r) {
  const size_t n = m.dry.size();
  // The delay and the two sides of the reverb are independent: each has its own thread.
  Stereo echo(n), room(n);
  std::thread left([&] { reverbSide(m.reverbSend, room.l, 0); });
  std::thread right([&] { reverbSide(m.reverbSend, room.r, 23); });
  delay(m.delaySend, echo, delayFrames);
  left.join();
  right.join();
  l.assign(n, 0.0);
  r.assign(n, 0.0);
  Biquad dl = highPass(22.0, 0.707), dr = highPass(22.0, 0.707);
  for (size_t i = 0; i < n; ++i) {
    l[i] = dl.run(static_cast<double>(m.dry.l[i]) + echo.l[i] + room.l[i]);
    r[i] = dr.run(static_cast<double>(m.dry.r[i]) + echo.r[i] + room.r[i]);
  }
}

std::vector<int16_t> to16(const std::vector<double>& l, const std::vector<double>& r) {
  std::vector<int16_t> out(2 * l.size());
  for (size_t i = 0; i < l.size(); ++i) {
    out[2 * i] = static_cast<int16_t>(std::clamp(std::lround(l[i] * 32767.0), -32767L, 32767L));
    out[2 * i + 1] = static_cast<int16_t>(std::clamp(std::lround(r[i] * 32767.0), -32767L, 32767L));
  }
  return out;
}

}  // namespace

std::vector<int16_t> master(Mix& m, double delayFrames, double targetLufs, double* gainUsed) {
  std::vector<double> l, r;
  mixDown(m, delayFrames, l, r);
  const double ceiling = std::pow(10.0, -1.0 / 20.0);
  double total = 1.0;
  for (int pass = 0; pass < 2; ++pass) {
    const double gain = std::pow(10.0, (targetLufs - loudness(l, r)) / 20.0);
    total *= gain;
    for (size_t i = 0; i < l.size(); ++i) {
      l[i] *= gain;
      r[i] *= gain;
    }
    limit(l, r, ceiling);
  }
  if (gainUsed) *gainUsed = total;
  return to16(l, r);
}

std::vector<int16_t> masterAtGain(Mix& m, double delayFrames, double gain) {
  std::vector<double> l, r;
  mixDown(m, delayFrames, l, r);
  for (size_t i = 0; i < l.size(); ++i) {
    l[i] *= gain;
    r[i] *= gain;
  }
  return to16(l, r);
}

}  // namespace music
