// gen_audio: synthesises the game's sound clips (engine, music loops, jingles, clicks, shots,
// warnings) and writes them as 22050 Hz mono 16-bit WAV into data/audio/. Every sound is made
// here from oscillators, noise and filters; the output is the same on every run.
//
//   gen_audio [OUTPUT_FOLDER]      (default: the build's data/audio)
//
// Sections: DSP helpers · music (patterns rendered round a loop) · the clips · main.
// Loops (engine, music, alarm) are seamless: partials have whole cycles in the loop's length,
// note tails wrap round to its start, and noise is filtered round the loop.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/wav_codec.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.141592653589793;
constexpr double kTau = 2 * kPi;

using Buffer = std::vector<float>;

// ---------------------------------------------------------------- DSP helpers

size_t frames(double seconds) { return size_t(std::lround(seconds * kRate)); }

// xorshift64*: the same noise on every machine (std's distributions differ between libraries).
struct Noise {
  uint64_t s;
  explicit Noise(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float next() {  // -1..1
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return float(double((s * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53) * 2.0 - 1.0);
  }
};

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Band-limited enough for these pitches: a few odd harmonics make the square and its duty cycle.
double square(double phase, double duty = 0.5) {
  double p = phase - std::floor(phase);
  double v = 0;
  for (int k = 1; k <= 9; ++k) v += std::sin(kTau * k * p) * (2.0 / (k * kPi)) * std::sin(kPi * k * duty) * 2.0;
  return v * 0.8;
}
double triangle(double phase) {
  double p = phase - std::floor(phase);
  return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}
double saw(double phase) {
  double p = phase - std::floor(phase);
  double v = 0;
  for (int k = 1; k <= 12; ++k) v += std::sin(kTau * k * p) / k;
  return v * 0.6;
}

// A biquad (band-pass or low-pass, after the usual cookbook formulas).
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad band(double f, double q) {
    Biquad b;
    double w = kTau * f / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b.b0 = alpha / a0;
    b.b1 = 0;
    b.b2 = -alpha / a0;
    b.a1 = -2 * std::cos(w) / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
  }
  static Biquad low(double f, double q = 0.707) {
    Biquad b;
    double w = kTau * f / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    b.b0 = (1 - c) / 2 / a0;
    b.b1 = (1 - c) / a0;
    b.b2 = (1 - c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
  }
  double operator()(double x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Filters `in` as if it repeated for ever: the second pass round the loop starts from the
// state the first one ended in, so the result joins up with itself.
Buffer filter_round(const Buffer& in, Biquad f) {
  for (float x : in) f(x);
  Buffer out(in.size());
  for (size_t i = 0; i < in.size(); ++i) out[i] = float(f(in[i]));
  return out;
}

void normalise(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : b) v *= peak / m;
}

// Short fades at both ends of a one-off sound, so it starts and stops without a click.
void fade_ends(Buffer& b, double in_s = 0.002, double out_s = 0.015) {
  size_t a = std::min(frames(in_s), b.size()), r = std::min(frames(out_s), b.size());
  for (size_t i = 0; i < a; ++i) b[i] *= float(i) / float(a);
  for (size_t i = 0; i < r; ++i) b[b.size() - 1 - i] *= float(i) / float(r);
}

// Adds `f(t)` for t in [0, length) at `start` seconds; with `wrap` the tail goes round to the
// buffer's start (loops).
void add(Buffer& b, double start, double length, const std::function<double(double)>& f, bool wrap = false) {
  size_t s = frames(start), n = frames(length);
  for (size_t i = 0; i < n; ++i) {
    size_t at = s + i;
    if (at >= b.size()) {
      if (!wrap) break;
      at %= b.size();
    }
    b[at] += float(f(double(i) / kRate));
  }
}

double decay(double t, double tau) { return std::exp(-t / tau); }
// Attack, then exponential decay.
double pluck(double t, double attack, double tau) { return t < attack ? t / attack : decay(t - attack, tau); }

// ---------------------------------------------------------------- music

enum class Wave { square25, square50, triangle, saw };

double voice(Wave w, double phase) {
  switch (w) {
    case Wave::square25: return square(phase, 0.25);
    case Wave::square50: return square(phase, 0.5);
    case Wave::triangle: return triangle(phase);
    case Wave::saw: return saw(phase);
  }
  return 0;
}

// One line of a loop: a note per step (0 = rest), each held `hold` steps with a pluck envelope.
struct Line {
  std::vector<int> notes;
  Wave wave;
  double amp;
  double hold;   // steps
  double tau;    // decay, seconds
  double vibrato = 0;
};

Buffer render_loop(double bpm, int steps_per_beat, int steps, const std::vector<Line>& lines, uint64_t hat_seed = 0,
                   double hat_amp = 0) {
  const double step = 60.0 / bpm / steps_per_beat;
  Buffer b(frames(step * steps));
  for (const Line& l : lines)
    for (int i = 0; i < steps; ++i) {
      int n = l.notes[size_t(i) % l.notes.size()];
      if (n <= 0) continue;
      double f = midi(n), len = step * l.hold, vib = l.vibrato;
      add(b, step * i, len + 0.05,
          [&](double t) {
            double env = pluck(t, 0.004, l.tau) * (t < len ? 1.0 : decay(t - len, 0.012));
            double ph = f * t + (vib > 0 ? 0.004 * std::sin(kTau * 5.5 * t) * f / 5.5 * vib : 0);
            return l.amp * env * voice(l.wave, ph);
          },
          true);
    }
  if (hat_amp > 0) {
    // A closed hi-hat on every off-beat step: a few milliseconds of high noise.
    Noise nz(hat_seed);
    Biquad hp = Biquad::band(7000, 0.7);
    for (int i = 1; i < steps; i += 2)
      add(b, step * i, 0.04, [&](double t) { return hat_amp * decay(t, 0.008) * hp(nz.next()); }, true);
  }
  return b;
}

// Chords as arpeggio rows: root, third, fifth, octave over a bar's steps.
std::vector<int> arpeggio(const std::vector<std::vector<int>>& chords, const std::vector<int>& shape, int steps_per_chord) {
  std::vector<int> out;
  for (const auto& c : chords)
    for (int i = 0; i < steps_per_chord; ++i) {
      int idx = shape[size_t(i) % shape.size()];
      out.push_back(idx < 0 ? 0 : c[size_t(idx) % c.size()] + 12 * (idx / int(c.size())));
    }
  return out;
}

std::vector<int> bassline(const std::vector<std::vector<int>>& chords, const std::vector<int>& rhythm, int steps_per_chord) {
  std::vector<int> out;
  for (const auto& c : chords)
    for (int i = 0; i < steps_per_chord; ++i) out.push_back(rhythm[size_t(i) % rhythm.size()] ? c[0] - 24 : 0);
  return out;
}

// ---------------------------------------------------------------- the clips

// Driving: A minor, 128 bpm, four bars of sixteenths, busy arpeggio, pumping bass, hi-hat.
Buffer music_gameplay() {
  std::vector<std::vector<int>> chords{{69, 72, 76}, {65, 69, 72}, {67, 71, 74}, {64, 68, 71}};  // Am F G E
  auto arp = arpeggio(chords, {0, 1, 2, 3, 2, 1, 0, 2, 3, 4, 3, 2, 1, 2, 0, 1}, 16);
  auto bass = bassline(chords, {1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1}, 16);
  Buffer b = render_loop(128, 4, 64,
                         {{arp, Wave::square25, 0.22, 0.8, 0.09}, {bass, Wave::triangle, 0.55, 0.9, 0.12},
                          {bass, Wave::square50, 0.08, 0.5, 0.05}},
                         11, 0.12);
  normalise(b, 0.6f);
  return b;
}

// The main menu: C major, 100 bpm, two bars of eighths, open and bright.
Buffer music_menu() {
  std::vector<std::vector<int>> chords{{72, 76, 79}, {69, 72, 76}, {65, 69, 72}, {67, 71, 74}};  // C Am F G
  auto arp = arpeggio(chords, {0, 2, 1, 3}, 4);
  auto bass = bassline(chords, {1, 0, 0, 0}, 4);
  Buffer b = render_loop(100, 2, 16,
                         {{arp, Wave::square50, 0.2, 1.0, 0.25}, {bass, Wave::triangle, 0.5, 4.0, 0.8}}, 0, 0);
  normalise(b, 0.6f);
  return b;
}

// The pause panel: slow and soft, D minor, 80 bpm, two bars, triangle voices with vibrato.
Buffer music_pause() {
  std::vector<std::vector<int>> chords{{62, 65, 69}, {58, 62, 65}};  // Dm Bb
  auto arp = arpeggio(chords, {0, 1, 2, 1, 3, 1, 2, 1}, 8);
  auto bass = bassline(chords, {1, 0, 0, 0, 0, 0, 0, 0}, 8);
  Buffer b = render_loop(80, 2, 16,
                         {{arp, Wave::triangle, 0.3, 1.6, 0.4, 1.0}, {bass, Wave::triangle, 0.45, 8.0, 1.5}}, 0, 0);
  normalise(b, 0.5f);
  return b;
}

// The objective briefing: expectant, E minor with a suspended chord, 96 bpm, two bars.
Buffer music_objective() {
  std::vector<std::vector<int>> chords{{64, 67, 71}, {64, 69, 71}, {60, 64, 67}, {62, 66, 69}};  // Em Esus4 C D
  auto arp = arpeggio(chords, {0, 1, 2, 1}, 8);
  auto bass = bassline(chords, {1, 0, 0, 1, 0, 0, 1, 0}, 8);
  Buffer b = render_loop(96, 4, 32,
                         {{arp, Wave::square25, 0.18, 1.5, 0.15}, {bass, Wave::triangle, 0.5, 2.5, 0.3}}, 5, 0.05);
  normalise(b, 0.55f);
  return b;
}

// An idling engine, one second round: 45 Hz firing with harmonics, pulsing 15 times a second,
// and a rough band of noise round the loop.
Buffer engine_loop() {
  Buffer b(frames(1.0));
  const double partials[][2] = {{45, 1.0}, {90, 0.6}, {135, 0.45}, {180, 0.3}, {225, 0.2}, {270, 0.12}, {47, 0.3}};
  Noise nz(3);
  Buffer noise(b.size());
  for (float& v : noise) v = nz.next();
  noise = filter_round(noise, Biquad::band(320, 1.2));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate, v = 0;
    for (auto& p : partials) v += p[1] * std::sin(kTau * p[0] * t + p[0]);
    double pulse = 0.75 + 0.25 * std::sin(kTau * 15 * t);
    b[i] = float((v + 1.5 * noise[i]) * pulse);
  }
  normalise(b, 0.7f);
  return b;
}

Buffer jingle_level_complete() {
  Buffer b(frames(2.2));
  const int run[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) {
    double f = midi(run[i]);
    add(b, 0.11 * i, 0.2, [&](double t) { return 0.35 * pluck(t, 0.004, 0.12) * (square(f * t, 0.5) + 0.5 * triangle(2 * f * t)); });
  }
  for (int n : {72, 76, 79, 84}) {
    double f = midi(n);
    add(b, 0.5, 1.7, [&](double t) {
      double vib = 0.003 * std::sin(kTau * 6 * t) * std::min(1.0, t * 3);
      return 0.2 * pluck(t, 0.01, 0.6) * square(f * t * (1 + vib), 0.25);
    });
  }
  normalise(b, 0.85f);
  fade_ends(b);
  return b;
}

// The failed motif: three falling notes and a long one that sags.
void failed_motif(Buffer& b, double at, double transpose, double amp) {
  const int run[] = {67, 66, 65};
  Biquad lp = Biquad::low(1800);
  for (int i = 0; i < 3; ++i) {
    double f = midi(run[i] + transpose);
    add(b, at + 0.28 * i, 0.26, [&](double t) { return amp * pluck(t, 0.01, 0.2) * lp(saw(f * t)); });
  }
  double f = midi(64 + transpose);
  add(b, at + 0.84, 1.2, [&](double t) {
    double bend = std::pow(2.0, -std::min(t, 0.9) / 0.9 / 12.0);
    double vib = 1 + 0.006 * std::sin(kTau * 5 * t);
    return amp * pluck(t, 0.01, 0.5) * lp(saw(f * t * bend * vib));
  });
}

Buffer jingle_level_failed() {
  Buffer b(frames(2.2));
  failed_motif(b, 0, 0, 0.4);
  normalise(b, 0.85f);
  fade_ends(b);
  return b;
}

// Caught by Jason: a harsh clustered stab and a screech, then the failed motif, lower.
Buffer jingle_level_failed_jason() {
  Buffer b(frames(2.6));
  Biquad bite = Biquad::low(3000, 2);
  for (int n : {48, 54, 60, 66}) {
    double f = midi(n);
    add(b, 0, 0.6, [&](double t) { return 0.3 * pluck(t, 0.003, 0.25) * saw(f * t); });
  }
  Buffer stab(b.size());
  for (size_t i = 0; i < b.size(); ++i) stab[i] = float(bite(b[i]));
  b = stab;
  add(b, 0.02, 0.5, [&](double t) {
    double f = 1250 * (1 + 0.03 * std::sin(kTau * 13 * t));
    return 0.18 * pluck(t, 0.02, 0.18) * saw(f * t);
  });
  failed_motif(b, 0.55, -5, 0.35);
  normalise(b, 0.85f);
  fade_ends(b);
  return b;
}

// A bark: a falling voiced tone with a noisy throat, a tenth of a second.
void bark(Buffer& b, double at, double pitch, uint64_t seed) {
  Noise nz(seed);
  Biquad throat = Biquad::band(750, 2.5);
  add(b, at, 0.16, [&](double t) {
    double f = pitch * (1.2 - 1.5 * t);
    double env = pluck(t, 0.006, 0.045);
    return env * (0.5 * saw(f * t) + 0.9 * throat(nz.next()));
  });
}

// Caught by the dog: two barks, then the failed motif.
Buffer jingle_level_failed_dog() {
  Buffer b(frames(2.6));
  bark(b, 0.0, 520, 21);
  bark(b, 0.2, 470, 22);
  failed_motif(b, 0.5, -2, 0.35);
  normalise(b, 0.85f);
  fade_ends(b);
  return b;
}

Buffer button_click() {
  Buffer b(frames(0.05));
  Noise nz(7);
  add(b, 0, 0.05, [&](double t) { return decay(t, 0.006) * (std::sin(kTau * 2200 * t) + 0.3 * nz.next()); });
  normalise(b, 0.8f);
  fade_ends(b, 0.0005, 0.01);
  return b;
}

Buffer gun_shot() {
  Buffer b(frames(0.6));
  Noise nz(9);
  Biquad body = Biquad::low(2500, 0.9);
  add(b, 0, 0.6, [&](double t) {
    double crack = t < 0.006 ? nz.next() * 1.2 : 0;
    double blast = body(nz.next()) * pluck(t, 0.001, 0.05);
    double thump = std::sin(kTau * (90 - 40 * std::min(t, 0.2) / 0.2) * t) * pluck(t, 0.002, 0.07);
    double tail = body(nz.next()) * 0.15 * decay(t, 0.2);
    return crack + 1.4 * blast + 0.9 * thump + tail;
  });
  normalise(b, 0.9f);
  fade_ends(b, 0.0005, 0.05);
  return b;
}

// A metallic click: noise rung through two tight resonances.
void metal_click(Buffer& b, double at, double f1, double f2, double amp, uint64_t seed) {
  Noise nz(seed);
  Biquad r1 = Biquad::band(f1, 12), r2 = Biquad::band(f2, 9);
  add(b, at, 0.08, [&](double t) {
    double x = t < 0.002 ? nz.next() : 0;
    return amp * (r1(x) * 6 + r2(x) * 4) * decay(t, 0.02);
  });
}

Buffer reload_click() {
  Buffer b(frames(0.45));
  Noise nz(13);
  Biquad slide = Biquad::band(1500, 1.5);
  add(b, 0.05, 0.16, [&](double t) { return 0.12 * slide(nz.next()) * std::sin(kPi * t / 0.16); });
  metal_click(b, 0.0, 3100, 4700, 1.0, 14);
  metal_click(b, 0.24, 2600, 5200, 1.2, 15);
  normalise(b, 0.85f);
  fade_ends(b, 0.0005, 0.02);
  return b;
}

Buffer empty_click() {
  Buffer b(frames(0.12));
  metal_click(b, 0, 2500, 3900, 1.0, 17);
  normalise(b, 0.7f);
  fade_ends(b, 0.0005, 0.02);
  return b;
}

Buffer warning_beep() {
  Buffer b(frames(0.6));
  for (double at : {0.0, 0.3})
    add(b, at, 0.16, [&](double t) {
      double env = std::min(1.0, t / 0.005) * std::min(1.0, (0.16 - t) / 0.01);
      return env * (std::sin(kTau * 880 * t) + 0.3 * std::sin(kTau * 1760 * t));
    });
  normalise(b, 0.75f);
  return b;
}

// A siren, one second round: 700 Hz swinging by 250 Hz; its phase comes back to a whole cycle.
Buffer danger_alarm() {
  Buffer b(frames(1.0));
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double phase = 700 * t - 250 / kTau * std::cos(kTau * t) + 250 / kTau;
    b[i] = float(std::sin(kTau * phase) + std::sin(3 * kTau * phase) / 3 + std::sin(5 * kTau * phase) / 5);
  }
  normalise(b, 0.65f);
  return b;
}

// A door on a dry hinge: stick-slip pulses at a wandering rate, rung through wood resonances.
Buffer door_creak() {
  Buffer b(frames(1.4));
  Noise nz(19);
  Biquad r1 = Biquad::band(1100, 8), r2 = Biquad::band(2300, 6), r3 = Biquad::band(520, 5);
  double phase = 0, rate = 60, target = 90;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    if (i % 1500 == 0) target = 45 + 80 * (0.5 + 0.5 * nz.next());
    rate += (target - rate) * 0.0008;
    double before = phase;
    phase += rate / kRate;
    double x = std::floor(phase) != std::floor(before) ? 1.0 + 0.3 * nz.next() : 0.0;
    double env = std::sin(kPi * std::min(1.0, t / 1.4)) * (0.6 + 0.4 * std::sin(kTau * 1.3 * t));
    b[i] = float(env * (r1(x) * 3 + r2(x) * 2 + r3(x) * 2));
  }
  normalise(b, 0.8f);
  fade_ends(b, 0.01, 0.05);
  return b;
}

// Two bell strokes rising a fifth, with the inharmonic partials of a small bell.
Buffer pickup_chime() {
  Buffer b(frames(0.8));
  for (auto [at, note] : {std::pair{0.0, 88.0}, std::pair{0.09, 95.0}}) {
    double f = midi(note);
    add(b, at, 0.7, [&](double t) {
      return pluck(t, 0.002, 0.22) * (std::sin(kTau * f * t) + 0.35 * std::sin(kTau * 2.76 * f * t) * decay(t, 0.08) +
                                      0.15 * std::sin(kTau * 5.4 * f * t) * decay(t, 0.04));
    });
  }
  normalise(b, 0.75f);
  fade_ends(b, 0.001, 0.05);
  return b;
}

Buffer explosion() {
  Buffer b(frames(1.8));
  Noise nz(23);
  Biquad rumble = Biquad::low(420, 0.8), deep = Biquad::low(160, 0.7);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = double(i) / kRate;
    double n = nz.next();
    double body = (rumble(n) * 0.8 + deep(n) * 1.6) * pluck(t, 0.004, 0.45);
    double f = 70 - 35 * std::min(t, 0.5) / 0.5;
    double sub = std::sin(kTau * f * t) * pluck(t, 0.003, 0.3);
    double crackle = (t < 0.7 && nz.next() > 0.985) ? nz.next() * decay(t, 0.25) * 1.5 : 0;
    b[i] = float(body + 0.9 * sub + crackle);
  }
  normalise(b, 0.95f);
  fade_ends(b, 0.001, 0.1);
  return b;
}

// A report: a crack, a filtered blast, a falling thump and a tail, tuned per weapon.
Buffer report(double length, double body_hz, double thump_hz, double blast_s, double tail_amp, uint64_t seed) {
  Buffer b(frames(length));
  Noise nz(seed);
  Biquad body = Biquad::low(body_hz, 0.9);
  add(b, 0, length, [&](double t) {
    double crack = t < 0.005 ? nz.next() * 1.2 : 0;
    double blast = body(nz.next()) * pluck(t, 0.001, blast_s);
    double thump = std::sin(kTau * (thump_hz - 0.4 * thump_hz * std::min(t, 0.2) / 0.2) * t) * pluck(t, 0.002, blast_s * 1.4);
    double tail = body(nz.next()) * tail_amp * decay(t, length / 3);
    return crack + 1.4 * blast + 0.9 * thump + tail;
  });
  normalise(b, 0.9f);
  fade_ends(b, 0.0005, 0.05);
  return b;
}

Buffer rifle_shot() { return report(0.45, 3200, 110, 0.035, 0.12, 31); }
Buffer pistol_shot() { return report(0.35, 4200, 150, 0.025, 0.08, 32); }
Buffer shotgun_shot() { return report(0.8, 1800, 70, 0.08, 0.2, 33); }

// The rocket leaves the tube: a thump, then a hiss that rises and fades.
Buffer rocket_launch() {
  Buffer b(frames(1.2));
  Noise nz(34);
  Biquad hiss = Biquad::band(2200, 0.8);
  add(b, 0, 0.25, [&](double t) { return std::sin(kTau * (70 - 30 * t / 0.25) * t) * pluck(t, 0.003, 0.08); });
  add(b, 0.03, 1.15, [&](double t) { return 0.6 * hiss(nz.next()) * std::min(1.0, t / 0.05) * decay(t, 0.45); });
  normalise(b, 0.85f);
  fade_ends(b, 0.0005, 0.08);
  return b;
}

// A knife through the air: band noise swept upward.
Buffer knife_swing() {
  Buffer b(frames(0.3));
  Noise nz(35);
  Biquad whoosh = Biquad::band(900, 1.2);
  add(b, 0, 0.3, [&](double t) { return whoosh(nz.next()) * std::sin(kPi * t / 0.3); });
  normalise(b, 0.7f);
  fade_ends(b, 0.002, 0.03);
  return b;
}

// Drawing a weapon: cloth, then a bolt set home.
Buffer weapon_ready() {
  Buffer b(frames(0.4));
  Noise nz(36);
  Biquad cloth = Biquad::band(700, 0.7);
  add(b, 0, 0.15, [&](double t) { return 0.15 * cloth(nz.next()) * std::sin(kPi * t / 0.15); });
  metal_click(b, 0.18, 2900, 4400, 1.0, 37);
  normalise(b, 0.75f);
  fade_ends(b, 0.0005, 0.02);
  return b;
}

// A shell pushed into a tube magazine; the pump that closes a shell-by-shell reload.
Buffer shell_insert() {
  Buffer b(frames(0.2));
  metal_click(b, 0.0, 1900, 3100, 0.8, 38);
  metal_click(b, 0.05, 2300, 3500, 0.5, 39);
  normalise(b, 0.7f);
  fade_ends(b, 0.0005, 0.02);
  return b;
}

Buffer shotgun_pump() {
  Buffer b(frames(0.5));
  Noise nz(40);
  Biquad slide = Biquad::band(1200, 1.2);
  add(b, 0.02, 0.12, [&](double t) { return 0.2 * slide(nz.next()) * std::sin(kPi * t / 0.12); });
  metal_click(b, 0.0, 1700, 2900, 1.0, 41);
  metal_click(b, 0.2, 2100, 3300, 1.2, 42);
  normalise(b, 0.85f);
  fade_ends(b, 0.0005, 0.02);
  return b;
}

// A grenade's pin pulled: a ring's scrape and a spring's ping.
Buffer grenade_pin() {
  Buffer b(frames(0.35));
  Noise nz(43);
  Biquad scrape = Biquad::band(3800, 2);
  add(b, 0, 0.08, [&](double t) { return 0.3 * scrape(nz.next()) * std::sin(kPi * t / 0.08); });
  add(b, 0.09, 0.25, [&](double t) { return 0.4 * std::sin(kTau * 3300 * t) * decay(t, 0.05); });
  normalise(b, 0.7f);
  fade_ends(b, 0.0005, 0.03);
  return b;
}

struct ClipMaker {
  const char* name;
  Buffer (*make)();
};

const ClipMaker kClips[] = {
    {"engine_loop", engine_loop},
    {"music_gameplay", music_gameplay},
    {"music_menu", music_menu},
    {"music_pause", music_pause},
    {"music_objective", music_objective},
    {"jingle_level_complete", jingle_level_complete},
    {"jingle_level_failed", jingle_level_failed},
    {"jingle_level_failed_jason", jingle_level_failed_jason},
    {"jingle_level_failed_dog", jingle_level_failed_dog},
    {"button_click", button_click},
    {"gun_shot", gun_shot},
    {"reload_click", reload_click},
    {"empty_click", empty_click},
    {"warning_beep", warning_beep},
    {"danger_alarm", danger_alarm},
    {"door_creak", door_creak},
    {"pickup_chime", pickup_chime},
    {"explosion", explosion},
    {"rifle_shot", rifle_shot},
    {"pistol_shot", pistol_shot},
    {"shotgun_shot", shotgun_shot},
    {"rocket_launch", rocket_launch},
    {"knife_swing", knife_swing},
    {"weapon_ready", weapon_ready},
    {"shell_insert", shell_insert},
    {"shotgun_pump", shotgun_pump},
    {"grenade_pin", grenade_pin},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::fprintf(stderr, "usage: gen_audio [OUTPUT_FOLDER]   (default %s)\n", NR_AUDIO_OUT);
    return 2;
  }
  const std::filesystem::path out = argc == 2 ? argv[1] : NR_AUDIO_OUT;
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "gen_audio: cannot create %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 1;
  }
  size_t total = 0;
  for (const ClipMaker& c : kClips) {
    Buffer b = c.make();
    auto bytes = nr::encode_wav(b, 1, kRate);
    const auto path = out / (std::string(c.name) + ".wav");
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())) || !f.flush()) {
      std::fprintf(stderr, "gen_audio: cannot write %s\n", path.string().c_str());
      return 1;
    }
    total += bytes.size();
    std::printf("%-28s %6.2f s %8zu bytes\n", c.name, double(b.size()) / kRate, bytes.size());
  }
  std::printf("%zu clips, %zu bytes in %s\n", std::size(kClips), total, out.string().c_str());
  return 0;
}
