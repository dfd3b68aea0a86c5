// The score: ten sections on the show's grid (music position p is stream frame p / 2), each
// part switch and cue on a beat with an accent. A calm intro that builds, full groove, a
// half-time part, a breakdown and rise, the main theme, an interlude, drive, and an outro.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>

#include "music.h"
#include "script/cues.h"
#include "synth.h"

namespace music {

namespace {

// The show stops the sound at 145.1 s; the score has died away before then, and the stream runs
// on in silence past it.
constexpr double END_FRAMES = 149.6 * RATE;

struct Chord {
  int root;                // bass note
  std::vector<int> notes;  // pad voicing
};
// clang-format off: the chords and the melodies laid out by bars
const Chord AM{45, {57, 60, 64, 69}}, F{41, {53, 57, 60, 65}}, C{48, {55, 60, 64, 67}}, G{43, {55, 59, 62, 67}},
    EM{40, {55, 59, 64, 67}}, E{40, {56, 59, 64, 68}}, FMAJ7{41, {57, 60, 64, 65}}, CMAJ7{48, {55, 59, 64, 67}},
    A{45, {57, 61, 64, 69}}, DM{38, {57, 62, 65, 69}};

struct Note {
  double beat, length;
  int note;
};
// Four bars of melody over A minor, F, C, G; and the theme over F, G, E minor, A minor.
const std::vector<Note> HOOK = {{0, 1.5, 76},   {1.5, 0.5, 74}, {2, 1, 72},  {3, 1, 69},   {4, 1.5, 72},
                                {5.5, 0.5, 74}, {6, 1, 76},     {7, 1, 77},  {8, 1.5, 79}, {9.5, 0.5, 77},
                                {10, 1, 76},    {11, 1, 72},    {12, 2, 74}, {14, 1, 71},  {15, 1, 74}};
const std::vector<Note> THEME = {{0, 1.5, 81},   {1.5, 0.5, 79}, {2, 1, 77},   {3, 1, 76},     {4, 1.5, 74},
                                 {5.5, 0.5, 76}, {6, 2, 79},     {8, 1.5, 76}, {9.5, 0.5, 74}, {10, 1, 71},
                                 {11, 1, 67},    {12, 3, 69},    {15, 1, 72}};
// Under the theme's second half, strings that rise while it falls.
const std::vector<Note> COUNTER = {{0, 2, 57}, {2, 2, 60},  {4, 2, 59}, {6, 2, 62},
                                   {8, 2, 64}, {10, 2, 67}, {12, 4, 64}};
// clang-format on

// One part of the score: where it starts (position), its beat (position units), its beats.
struct Section {
  double start, beat;
  int beats;
  std::vector<const Chord*> bars;  // chord of each bar, repeating
  double frame(double b) const { return (start + b * beat) * 0.5; }
  double frames(double beats) const { return beats * beat * 0.5; }
  const Chord& chord(double b) const { return *bars[static_cast<size_t>(b / 4) % bars.size()]; }
};

// A section from `start` to `end` (music positions) in `beats` equal beats.
Section section(uint32_t start, uint32_t end, int beats, std::vector<const Chord*> bars) {
  return {double(start), double(end - start) / beats, beats, std::move(bars)};
}

// The first downbeat: the pickup's swell fills the time before it.
constexpr uint32_t FIRST_BEAT = 20'000;

class Score {
 public:
  Score(size_t origin, size_t frames, uint32_t firstSeed, Stem stem) : mix(frames, origin, stem), seed(firstSeed) {}
  Mix mix;
  uint32_t seed;
  std::map<long long, double> kicks;  // start frame: level
  uint32_t nextSeed() { return seed = seed * 1664525u + 1013904223u; }

  // One kick a beat: an accent on a beat of the groove makes that beat's kick no louder than the
  // louder of the two, instead of a second kick in phase with the first (a spike the limiter
  // has to catch). The kicks sound when the part is done (`playKicks`).
  void hitKick(double at, double level) {
    double& l = kicks[std::llround(at)];
    l = std::max(l, level);
  }
  void playKicks() {
    for (const auto& [at, level] : kicks) kick(mix, static_cast<double>(at), level);
  }

  // A riser that stops a sixteenth before the beat it leads to.
  void rise(const Section& s, double from, double beats, double level) {
    riser(mix, s.frame(from), s.frames(beats - 0.25), level, nextSeed());
  }
  // The accent of a part switch: a cue's accent with a snare and clap on top.
  void switchAccent(const Section& s, double level) {
    accent(s, 0, level, true);
    snare(mix, s.frame(0), 0.5 * level, nextSeed());
    clap(mix, s.frame(0), 0.4 * level, nextSeed());
  }
  // The accent of a part switch or a cue: kick and crash, and a chord stab.
  void accent(const Section& s, double b, double level, bool withStab) {
    hitKick(s.frame(b), 0.95 * level);
    crash(mix, s.frame(b), 0.32 * level, nextSeed());
    if (withStab) stab(mix, s.frame(b), s.chord(b).notes, 0.34 * level);
  }
  void quietAccent(const Section& s, double b, double level) {
    boom(mix, s.frame(b), 0.7 * level);
    crash(mix, s.frame(b), 0.28 * level, nextSeed());
    stab(mix, s.frame(b), s.chord(b).notes, 0.22 * level);
  }
  void pads(const Section& s, int fromBar, int toBar, double level, double bright) {
    for (int bar = fromBar; bar < toBar; ++bar) {
      pad(mix, s.frame(bar * 4), s.frames(4), s.chord(bar * 4).notes, level, bright);
    }
  }
  void fourOnFloor(const Section& s, int from, int to, double level) {
    for (int b = from; b < to; ++b) hitKick(s.frame(b), level);
  }
  void backbeat(const Section& s, int from, int to, double level) {
    for (int b = from; b < to; ++b) {
      if (b % 2 == 1) clap(mix, s.frame(b), level, nextSeed());
    }
  }
  // Hats on the beat's eighths or sixteenths; `spread` pans every other one to the far side.
  void hats(const Section& s, int from, int to, double level, bool sixteenths, bool openOffbeats, double spread = 0) {
    for (int b = from; b < to; ++b) {
      for (int k = 0; k < 4; ++k) {
        if (!sixteenths && k % 2) continue;
        const bool off = k == 2;
        const bool open = openOffbeats && off;
        const double l = level * (off ? 1.0 : k == 0 ? 0.6 : 0.4);
        hat(mix, s.frame(b + k * 0.25), l, open, nextSeed(), k % 2 ? 0.25 - spread : 0.25);
      }
    }
  }
  // Bass: 0 offbeat eighths, 1 rolling eighths, 2 sixteenths, 3 half-time, 4 held roots.
  void bassLine(const Section& s, int from, int to, int style, double level, double bright) {
    for (int b = from; b < to; ++b) {
      const int root = s.chord(b).root;
      switch (style) {
        case 0: bass(mix, s.frame(b + 0.5), s.frames(0.4), root, level, bright); break;
        case 1:
          bass(mix, s.frame(b), s.frames(0.4), root, level * 0.9, bright, true);
          bass(mix, s.frame(b + 0.5), s.frames(0.4), b % 2 ? root + 12 : root, level, bright);
          break;
        case 2:
          for (int k = 0; k < 4; ++k) {
            bass(mix, s.frame(b + k * 0.25), s.frames(0.2), k == 2 ? root + 12 : root, level * (k == 0 ? 1.0 : 0.8),
                 bright, k == 0);
          }
          break;
        case 3:
          if (b % 4 == 0) bass(mix, s.frame(b), s.frames(2.2), root, level, bright, true);
          if (b % 4 == 2) bass(mix, s.frame(b + 0.5), s.frames(1.3), root, level * 0.9, bright, true);
          break;
        default:
          if (b % 4 == 0) bass(mix, s.frame(b), s.frames(3.8), root, level, bright);
      }
    }
  }
  // Sixteenths over the chord, `octaves` above the pad's voicing (2: above the lead's register,
  // out of its way), alternating between the sides by `width`.
  void arp(const Section& s, int from, int to, double level, double bright, int octaves = 1, double width = 0.35) {
    static const int pattern[8] = {0, 2, 1, 3, 2, 4, 3, 1};
    for (int b = from; b < to; ++b) {
      const Chord& c = s.chord(b);
      for (int k = 0; k < 4; ++k) {
        const int step = (b * 4 + k) % 8;
        const int idx = pattern[step];
        const int note = (idx < 4 ? c.notes[idx] : c.notes[0] + 12) + 12 * octaves;
        pluck(mix, s.frame(b + k * 0.25), s.frames(0.22), note, level * (k == 0 ? 1.0 : 0.75), bright,
              Route{1.0, k % 2 ? width : -width, 0.45, 0.25});
      }
    }
  }
  void melody(const Section& s, int from, int to, const std::vector<Note>& tune, int transpose, double level,
              double bright) {
    for (int start = from; start < to; start += 16) {
      for (const Note& n : tune) {
        if (start + n.beat < to)
          lead(mix, s.frame(start + n.beat), s.frames(n.length * 0.92), n.note + transpose, level, bright);
      }
    }
  }
  // A line of wide, slow string notes (the pad's voice, one note at a time).
  void strings(const Section& s, int from, int to, const std::vector<Note>& tune, double level, double bright) {
    for (int start = from; start < to; start += 16) {
      for (const Note& n : tune) {
        if (start + n.beat < to) pad(mix, s.frame(start + n.beat), s.frames(n.length * 0.95), {n.note}, level, bright);
      }
    }
  }
  // A snare fill over the last beats before `to`, ending on its accent.
  void fill(const Section& s, int to, int beats, double level) {
    const int steps = beats * 4;
    for (int k = 0; k < steps - 1; ++k) {
      const double x = static_cast<double>(k) / steps;
      snare(mix, s.frame(to - beats + k * 0.25), level * (0.35 + 0.65 * x), nextSeed());
    }
  }
  void roll(const Section& s, int from, int to, double level) {
    for (int b = from; b < to; ++b) {
      const bool fast = b >= to - 2;
      for (int k = 0; k < (fast ? 4 : 2); ++k) {
        const double x = (b - from + k / (fast ? 4.0 : 2.0)) / (to - from);
        if (fast && b == to - 1 && k == 3) continue;  // a breath before the accent
        snare(mix, s.frame(b + k * (fast ? 0.25 : 0.5)), level * (0.25 + 0.75 * x), nextSeed());
      }
    }
  }
};

struct Task {
  double from, to;  // frames the part's notes start in
  std::function<void(Score&, Mix&)> body;
};

Mix renderTasks(const std::vector<Task>& tasks, size_t frames, Stem stem) {
  constexpr double TAIL = 3.0 * RATE;  // the longest release, crash or echo send
  std::vector<std::unique_ptr<Score>> scores(tasks.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < tasks.size();) {
      const size_t from = static_cast<size_t>(std::max(0.0, tasks[k].from - 0.1 * RATE));
      const size_t to = std::min(frames, static_cast<size_t>(tasks[k].to + TAIL));
      scores[k] = std::make_unique<Score>(from, to - from, static_cast<uint32_t>(k + 1) * 7919u, stem);
      tasks[k].body(*scores[k], scores[k]->mix);
      scores[k]->playKicks();
    }
  };
  const unsigned workers = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < workers; ++i) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  Mix m(frames);
  for (const auto& sc : scores) {
    const Mix& part = sc->mix;
    for (Stereo* out : {&m.dry, &m.delaySend, &m.reverbSend}) {
      const Stereo& in = out == &m.dry ? part.dry : out == &m.delaySend ? part.delaySend : part.reverbSend;
      for (size_t i = 0; i < in.size(); ++i) {
        out->l[part.origin + i] += in.l[i];
        out->r[part.origin + i] += in.r[i];
      }
    }
  }
  return m;
}

// The whole score's mix, or one of its stems, before the master; `echoFrames` receives the
// delay's time.
Mix renderMix(Stem stem, double& echoFrames) {
  const size_t frames = static_cast<size_t>(END_FRAMES);

  // The sections start on the part switches of the show's cue table and fill their part with
  // whole beats; part 7 splits at its cue, part 1 starts after the pickup, and the outro keeps
  // the drive's beat.
  const uint32_t part7Build = partScripts[7].cues[0].threshold;
  const Section p1 = section(FIRST_BEAT, partScripts[1].end, 56, {&AM, &F, &C, &G});
  const Section p2 = section(partStart(2), partScripts[2].end, 32, {&AM, &F, &C, &G});
  const Section p3 = section(partStart(3), partScripts[3].end, 32, {&AM, &F, &C, &G});
  const Section p4 = section(partStart(4), partScripts[4].end, 32, {&AM, &AM, &F, &E});
  const Section p5 = section(partStart(5), partScripts[5].end, 32, {&F, &G, &AM, &AM});
  const Section p6 = section(partStart(6), partScripts[6].end, 64, {&F, &G, &EM, &AM});
  const Section p7 = section(partStart(7), part7Build, 25, {&CMAJ7, &FMAJ7});
  const Section p7b = section(part7Build, partScripts[7].end, 8, {&F, &G});
  // Part 8 drives round a progression of its own, whose E leads into part 9's A minor.
  const Section p8 = section(partStart(8), partScripts[8].end, 32, {&DM, &G, &C, &E});
  const Section p9 = section(partStart(9), partScripts[9].end, 32, {&AM, &F, &C, &G});
  const Section p10{double(partStart(10)), p9.beat, 16, {&F, &G, &A}};

  // Each part is rendered on its own (in parallel) into a mix that covers it and the tails of
  // its last notes; the parts are then added in order, so the result never depends on timing.
  std::vector<Task> tasks;

  // clang-format off: each part of the score reads as its own block
  // Pickup: a short swell into the first beat.
  tasks.push_back({0.0, p1.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     riser(m, 0.0, p1.frame(-0.5), 0.2, sc.nextSeed());
                     snare(m, p1.frame(-0.5), 0.15, sc.nextSeed());
                     snare(m, p1.frame(-0.25), 0.25, sc.nextSeed());
                   }});

  // Part 1: the calm intro builds phrase by phrase; every phrase opens with an accent.
  tasks.push_back({p1.frame(0), p2.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     for (int phrase = 0; phrase < 7; ++phrase) {
                       const int b = phrase * 8;
                       const double x = phrase / 6.0;
                       if (phrase < 4) sc.quietAccent(p1, b, 0.6 + 0.1 * phrase);
                       else sc.accent(p1, b, 0.75, true);
                       sc.pads(p1, phrase * 2, phrase * 2 + 2, 0.3, 0.1 + 0.45 * x);
                       if (phrase >= 1) sc.hats(p1, b, b + 8, 0.05 + 0.05 * x, false, false);
                       if (phrase >= 2) sc.arp(p1, b, b + 8, 0.07 + 0.05 * x, 0.15 + 0.5 * x);
                       if (phrase >= 3) sc.bassLine(p1, b, b + 8, phrase >= 5 ? 0 : 4, 0.3, 0.2 + 0.3 * x);
                       if (phrase >= 4) sc.fourOnFloor(p1, b + 1, b + 8, 0.55 + 0.15 * (phrase - 4));
                       if (phrase >= 5) sc.backbeat(p1, b, b + 8, 0.35);
                     }
                     sc.rise(p1, 48, 8, 0.3);
                     sc.roll(p1, 52, 56, 0.45);
                   }});

  // Part 2: full groove; cues on beats 6, 7 and 8 of every phrase get stabs and a crash.
  tasks.push_back({p2.frame(0), p3.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     sc.pads(p2, 0, 8, 0.26, 0.55);
                     sc.fourOnFloor(p2, 0, 32, 0.9);
                     sc.backbeat(p2, 0, 32, 0.45);
                     sc.hats(p2, 0, 32, 0.13, true, true);
                     sc.bassLine(p2, 0, 32, 0, 0.4, 0.5);
                     sc.arp(p2, 0, 32, 0.1, 0.6);
                     for (int phrase = 0; phrase < 4; ++phrase) {
                       const int b = phrase * 8;
                       if (phrase == 0) sc.switchAccent(p2, 1.0);
                       else sc.accent(p2, b, 1.0, false);
                       stab(m, p2.frame(b + 6), p2.chord(b + 6).notes, 0.34);
                       stab(m, p2.frame(b + 7), p2.chord(b + 7).notes, 0.34);
                       snare(m, p2.frame(b + 6), 0.5, sc.nextSeed());
                       snare(m, p2.frame(b + 7), 0.55, sc.nextSeed());
                     }
                   }});

  // Part 3: the groove with the hook; a fill ends on each cue.
  tasks.push_back({p3.frame(0), p4.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     sc.pads(p3, 0, 8, 0.17, 0.4);  // dipped under the hook
                     sc.fourOnFloor(p3, 0, 32, 0.9);
                     sc.backbeat(p3, 0, 32, 0.45);
                     sc.hats(p3, 0, 32, 0.13, true, true);
                     sc.bassLine(p3, 0, 32, 1, 0.38, 0.55);
                     sc.arp(p3, 0, 32, 0.06, 0.55, 2);
                     sc.melody(p3, 0, 32, HOOK, 0, 0.3, 0.75);
                     for (int phrase = 0; phrase < 4; ++phrase) {
                       if (phrase == 0) sc.switchAccent(p3, 1.0);
                       else sc.accent(p3, phrase * 8, 1.0, true);
                       sc.fill(p3, phrase * 8 + 8, 1, 0.4);
                     }
                   }});

  // Part 4: heavier, half-time.
  tasks.push_back({p4.frame(0), p5.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     sc.pads(p4, 0, 8, 0.2, 0.25);
                     for (int b = 0; b < 32; ++b) {
                       if (b % 4 == 0) sc.hitKick(p4.frame(b), 1.0);
                       if (b % 4 == 2) {
                         sc.hitKick(p4.frame(b + 0.5), 0.8);
                         snare(m, p4.frame(b), 0.6, sc.nextSeed());
                         clap(m, p4.frame(b), 0.35, sc.nextSeed());
                       }
                     }
                     sc.hats(p4, 0, 32, 0.11, false, true);
                     sc.bassLine(p4, 0, 32, 3, 0.5, 0.35);
                     sc.melody(p4, 0, 32, HOOK, -12, 0.26, 0.5);
                     sc.switchAccent(p4, 1.0);
                     for (int phrase = 1; phrase < 4; ++phrase) sc.accent(p4, phrase * 8, 1.0, true);
                   }});

  // Part 5: breakdown, then the rise into the theme.
  tasks.push_back({p5.frame(0), p6.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     sc.pads(p5, 0, 8, 0.34, 0.2);
                     sc.arp(p5, 0, 32, 0.1, 0.2);
                     sc.switchAccent(p5, 0.9);
                     for (int phrase = 1; phrase < 4; ++phrase) sc.quietAccent(p5, phrase * 8, 0.8 + 0.1 * phrase);
                     sc.hats(p5, 8, 32, 0.07, false, false);
                     sc.fourOnFloor(p5, 17, 32, 0.7);
                     sc.bassLine(p5, 16, 32, 4, 0.33, 0.3);
                     sc.rise(p5, 24, 8, 0.35);
                     sc.roll(p5, 24, 32, 0.5);
                   }});

  // Part 6: the main theme and the climax.
  tasks.push_back({p6.frame(0), p7.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     sc.pads(p6, 0, 16, 0.17, 0.4);
                     sc.fourOnFloor(p6, 0, 64, 0.95);
                     sc.backbeat(p6, 0, 64, 0.5);
                     sc.hats(p6, 0, 64, 0.14, true, true, 0.8);
                     sc.bassLine(p6, 0, 64, 1, 0.42, 0.65);
                     sc.arp(p6, 0, 64, 0.07, 0.7, 2, 0.9);
                     sc.melody(p6, 0, 64, THEME, 0, 0.38, 0.8);
                     sc.melody(p6, 32, 64, THEME, -12, 0.12, 0.5);
                     sc.strings(p6, 32, 64, COUNTER, 0.34, 0.1);
                     for (int phrase = 0; phrase < 8; ++phrase) {
                       if (phrase == 0) sc.switchAccent(p6, 1.0);
                       else sc.accent(p6, phrase * 8, 1.0, true);
                       if (phrase % 2 == 1) sc.fill(p6, phrase * 8 + 8, 1, 0.45);
                     }
                     sc.rise(p6, 56, 8, 0.3);
                   }});

  // Part 7: a lighter interlude, then one phrase that builds into part 8.
  tasks.push_back({p7.frame(0), p8.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     sc.switchAccent(p7, 0.9);
                     boom(m, p7.frame(0), 0.6);
                     sc.pads(p7, 0, 7, 0.24, 0.25);
                     sc.arp(p7, 0, 25, 0.09, 0.4, 2);
                     sc.hats(p7, 0, 25, 0.08, false, false);
                     sc.melody(p7, 0, 24, HOOK, 0, 0.24, 0.5);
                     sc.accent(p7b, 0, 1.0, true);
                     sc.pads(p7b, 0, 2, 0.28, 0.5);
                     sc.fourOnFloor(p7b, 1, 8, 0.8);
                     sc.hats(p7b, 0, 8, 0.1, true, false);
                     sc.bassLine(p7b, 0, 8, 1, 0.36, 0.5);
                     sc.rise(p7b, 0, 8, 0.35);
                     sc.roll(p7b, 4, 8, 0.5);
                   }});

  // Parts 8 and 9: drive.
  tasks.push_back({p8.frame(0), p10.frame(0), [&](Score& sc, [[maybe_unused]] Mix& m) {
                     for (const Section* s : {&p8, &p9}) {
                       sc.pads(*s, 0, 8, 0.24, 0.6);
                       sc.fourOnFloor(*s, 0, 32, 0.95);
                       sc.backbeat(*s, 0, 32, 0.5);
                       sc.hats(*s, 0, 32, 0.15, true, true);
                       sc.bassLine(*s, 0, 32, 2, 0.36, 0.6);
                       sc.arp(*s, 0, 32, 0.09, 0.75);
                       for (int phrase = 0; phrase < 4; ++phrase) {
                         if (phrase == 0) sc.switchAccent(*s, 1.0);
                         else sc.accent(*s, phrase * 8, 1.0, true);
                         sc.fill(*s, phrase * 8 + 8, phrase == 3 ? 2 : 1, 0.45);
                       }
                     }
                     sc.melody(p9, 0, 32, HOOK, 12, 0.16, 0.55);
                     sc.melody(p9, 0, 32, HOOK, 0, 0.14, 0.5);
                   }});

  // Part 10: the outro, F and G, resolves to A major on beat 8 (140.6 s); the chord rings out
  // and has died away, echoes and reverb too, by about 144 s, before the show stops the sound.
  tasks.push_back({p10.frame(0), END_FRAMES, [&](Score& sc, [[maybe_unused]] Mix& m) {
                     sc.switchAccent(p10, 1.0);
                     sc.pads(p10, 0, 2, 0.2, 0.35);
                     sc.fourOnFloor(p10, 1, 8, 0.7);
                     sc.hats(p10, 0, 8, 0.08, false, false);
                     sc.bassLine(p10, 0, 8, 4, 0.33, 0.35);
                     sc.arp(p10, 0, 8, 0.06, 0.4, 2);
                     sc.melody(p10, 0, 8, HOOK, 0, 0.24, 0.6);
                     sc.quietAccent(p10, 8, 0.9);
                     const double last = p10.frame(8);
                     pad(m, last, 2.2 * RATE, A.notes, 0.26, 0.3);
                     bass(m, last, 2.2 * RATE, 33 + 12, 0.3, 0.1);
                     lead(m, last, 1.8 * RATE, 76, 0.24, 0.5);  // the hook's F falls to E
                   }});
  // clang-format on

  echoFrames = p2.frames(0.75);
  return renderTasks(tasks, frames, stem);
}

constexpr double TARGET_LUFS = -14.0;

}  // namespace

Stems renderStems() {
  double echo, gain;
  Mix whole = renderMix(Stem::ALL, echo);
  master(whole, echo, TARGET_LUFS, &gain);
  Mix lead = renderMix(Stem::LEAD, echo), rest = renderMix(Stem::REST, echo);
  return {masterAtGain(lead, echo, 0.5 * gain), masterAtGain(rest, echo, 0.5 * gain)};
}

std::vector<int16_t> renderScore() {
  double echo;
  Mix m = renderMix(Stem::ALL, echo);
  return master(m, echo, TARGET_LUFS);
}

}  // namespace music
