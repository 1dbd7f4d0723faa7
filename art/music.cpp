// The music: a calm loop of five minutes, soft pads under a slow pentatonic melody.
//
// Everything is rendered into a circular buffer: a note that rings past the end of the
// loop continues at its start, so the end flows into the beginning without a seam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/art.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int SR = art::SAMPLE_RATE;
constexpr double CHORD_S = 7.5;  // one chord
constexpr int CHORDS_PER_CYCLE = 4;
constexpr int CYCLES = 10;  // 10 x 30 s = 5 minutes
constexpr double LOOP_S = CHORD_S * CHORDS_PER_CYCLE * CYCLES;
constexpr double TARGET_RMS = 0.126;  // about -18 dBFS
constexpr double PEAK_LIMIT = 0.6;

double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  size_t size() const { return l.size(); }
};

// Smooth 0..1 ramp.
double ramp(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5 - 0.5 * std::cos(PI * x);
}

// Adds a sine at `hz` starting at sample `start`, `len` samples long, with the envelope
// env(t seconds) and gains per channel. The phase runs by rotation (renormalised now and
// then), so long notes cost a few multiplications per sample.
template <class Env>
void add_sine(Stereo& out, size_t start, size_t len, double hz, double gl, double gr, Env env) {
  const size_t n = out.size();
  const double w = 2 * PI * hz / SR;
  const double cw = std::cos(w), sw = std::sin(w);
  double c = 1, s = 0;
  for (size_t i = 0; i < len; ++i) {
    double a = env(static_cast<double>(i) / SR) * s;
    size_t k = (start + i) % n;
    out.l[k] += static_cast<float>(a * gl);
    out.r[k] += static_cast<float>(a * gr);
    double nc = c * cw - s * sw;
    s = s * cw + c * sw;
    c = nc;
    if ((i & 1023) == 1023) {
      double m = 1.0 / std::sqrt(c * c + s * s);
      c *= m;
      s *= m;
    }
  }
}

struct Lcg {
  uint64_t v;
  double next() {
    v = v * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(v >> 11) / static_cast<double>(1ULL << 53);
  }
};

void add_pads(Stereo& out) {
  // Cadd9, Am7, Fmaj7, Gsus: gentle, open voicings.
  const std::array<std::array<int, 4>, CHORDS_PER_CYCLE> chords = {{
      {48, 55, 62, 64},
      {45, 52, 60, 67},
      {41, 48, 57, 64},
      {43, 50, 57, 60},
  }};
  const double attack = 2.6, release = 3.2, hold = CHORD_S;
  const size_t len = static_cast<size_t>((hold + release) * SR);
  for (int cyc = 0; cyc < CYCLES; ++cyc) {
    for (int ch = 0; ch < CHORDS_PER_CYCLE; ++ch) {
      size_t start = static_cast<size_t>(((cyc * CHORDS_PER_CYCLE) + ch) * CHORD_S * SR);
      auto env = [=](double t) { return ramp(t / attack) * (1 - ramp((t - hold) / release)); };
      for (size_t v = 0; v < chords[ch].size(); ++v) {
        double hz = midi_hz(chords[ch][v]);
        double pan = 0.3 + 0.4 * static_cast<double>(v) / 3.0;  // spread the voices
        double g = v == 0 ? 0.05 : 0.034;
        // Two slightly detuned copies, one leaning left and one right: a slow chorus.
        add_sine(out, start, len, hz * 0.9985, g * (1 - pan) * 1.2, g * pan * 0.6, env);
        add_sine(out, start, len, hz * 1.0015, g * (1 - pan) * 0.6, g * pan * 1.2, env);
        if (v > 0) add_sine(out, start, len, hz * 2.0, g * 0.12, g * 0.12, env);
      }
      // Soft bass, an octave below the root.
      double root = midi_hz(chords[ch][0] - 12);
      add_sine(out, start, len, root, 0.05, 0.05, env);
    }
  }
}

void add_melody(Stereo& out) {
  // C major pentatonic from G4 to E6.
  const std::array<int, 12> scale = {67, 69, 72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
  Stereo dry(out.size());
  Lcg rng{20240607};
  int pos = 4;
  for (int cyc = 0; cyc < CYCLES; ++cyc) {
    // Every third cycle rests, so the pads breathe on their own.
    if (cyc % 3 == 2) continue;
    double t = cyc * CHORD_S * CHORDS_PER_CYCLE + 1.5;
    double end = (cyc + 1) * CHORD_S * CHORDS_PER_CYCLE - 2.0;
    while (t < end) {
      int step = static_cast<int>(std::floor(rng.next() * 5)) - 2;  // -2..2 scale steps
      pos = std::clamp(pos + step, 0, static_cast<int>(scale.size()) - 4);
      double hz = midi_hz(scale[static_cast<size_t>(pos)]);
      double decay = 2.2 + rng.next() * 1.2;
      double pan = 0.35 + rng.next() * 0.3;
      double g = 0.05 + rng.next() * 0.02;
      size_t start = static_cast<size_t>(t * SR);
      size_t len = static_cast<size_t>((decay * 2.5) * SR);
      auto env = [=](double x) { return std::min(1.0, x / 0.06) * std::exp(-x / decay); };
      add_sine(dry, start, len, hz, g * (1 - pan), g * pan, env);
      add_sine(dry, start, len, hz * 2.0, g * 0.18 * (1 - pan), g * 0.18 * pan,
               [=](double x) { return std::min(1.0, x / 0.04) * std::exp(-x / (decay * 0.4)); });
      add_sine(dry, start, len, hz * 3.0, g * 0.05, g * 0.05,
               [=](double x) { return std::min(1.0, x / 0.03) * std::exp(-x / (decay * 0.2)); });
      // Mostly slow steps; now and then a longer breath.
      double gap = rng.next() < 0.2 ? 3.75 : (rng.next() < 0.5 ? 1.875 : 1.25);
      t += gap;
    }
  }
  // A soft cross-channel echo (circular as well).
  const size_t n = out.size();
  const size_t d1 = static_cast<size_t>(0.47 * SR), d2 = static_cast<size_t>(0.94 * SR);
  for (size_t i = 0; i < n; ++i) {
    size_t a = (i + n - d1) % n, b = (i + n - d2) % n;
    out.l[i] += dry.l[i] + 0.30f * dry.r[a] + 0.14f * dry.l[b];
    out.r[i] += dry.r[i] + 0.30f * dry.l[a] + 0.14f * dry.r[b];
  }
}

void normalise(Stereo& out) {
  double sum = 0, peak = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    sum += static_cast<double>(out.l[i]) * out.l[i] + static_cast<double>(out.r[i]) * out.r[i];
    peak = std::max({peak, std::fabs(static_cast<double>(out.l[i])), std::fabs(static_cast<double>(out.r[i]))});
  }
  double rms = std::sqrt(sum / (2.0 * static_cast<double>(out.size())));
  if (rms <= 0) return;
  double g = TARGET_RMS / rms;
  if (peak * g > PEAK_LIMIT) g = PEAK_LIMIT / peak;
  for (size_t i = 0; i < out.size(); ++i) {
    out.l[i] = static_cast<float>(out.l[i] * g);
    out.r[i] = static_cast<float>(out.r[i] * g);
  }
}

}  // namespace

ART_PRODUCT(music) {
  Stereo out(static_cast<size_t>(LOOP_S * SR));
  add_pads(out);
  add_melody(out);
  normalise(out);
  art::write_mp3_stereo(ctx, "music/Spa-Day_5m_q6.mp3", out.l, out.r);
}
